/*
 * Joins the values into the request text without URL escaping, so a space or an ampersand reaches
 * the server unchanged.
 */
#include "readersim/reportrequest.h"

namespace readersim
{

std::string buildReportRequest(const ReportValues &v, const std::string &host)
{
    std::string s = "GET /qa/mcardsea?k1=" + v.card + "&k2=" + v.machine + "&k3=" + v.sn +
                    "&k4=" + v.status + "&k5=" + std::to_string(v.time) + " HTTP/1.1\r\n";
    s += "Host: " + host + "\r\n\r\n";
    return s;
}

} // namespace readersim
