// The fixed head of every reply the test tab sends: the status line, the
// headers and the two empty lines before the JSON body, byte for byte.
#pragma once

#include <QByteArray>

inline const QByteArray reply_head = "HTTP/1.1 200 OK\r\n"
                                     "Date: Sat, 26 Aug 2018 00:55:09 GMT\r\n"
                                     "Content-Type: text/html\r\n"
                                     "Connection: close\r\n"
                                     "Set-Cookie: tgw_17_route=4c1f7e03b9a65d28e0f3a7c6b15d9e42; "
                                     "Expires=Sat, 26 Aug 2018 00:55:09 GMT; Path=/\r\n"
                                     "Server: nginx\r\n"
                                     "Vary: Accept-Encoding\r\n"
                                     "\r\n"
                                     "\r\n";
