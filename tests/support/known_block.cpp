/*
 * Fills a zeroed block field by field at fixed byte offsets. Numbers go through le32, while
 * addresses are spelled out as bytes in the same low-byte-first order.
 */
#include "known_block.h"

#include "hex.h"
#include "packets.h"

QByteArray knownBlock()
{
    QByteArray b(720, '\0');
    const auto put = [&b](int offset, const QByteArray &bytes) {
        // As many bytes are replaced as are put in, so the size stays 720 and later offsets hold.
        // Texts rely on the zero fill for their end.
        b.replace(offset, bytes.size(), bytes);
    };
    const auto u32 = [&put](int offset, quint32 v) { put(offset, le32(v)); };
    u32(0, 1);
    put(4, hex("0b0200c0"));  // 192.0.2.11
    put(8, hex("00ffffff"));  // 255.255.255.0
    put(12, hex("010200c0")); // 192.0.2.1
    put(16, hex("350200c0")); // 192.0.2.53
    put(20, hex("04040808")); // 8.8.4.4
    put(24, "report.example");
    u32(72, 8080);
    u32(76, 2);
    u32(208, 1);
    put(212, hex("500200c0")); // 192.0.2.80
    // Six slots of 32 bytes: the last starts at 376 and ends at 408, where the next field begins.
    const char *cloud[] = {"p1", "k2", "d3", "s4", "up5", "down6"};
    for (int i = 0; i < 6; ++i)
        put(216 + 32 * i, cloud[i]);
    u32(408, 10); // TCP
    u32(412, 3);
    put(416, hex("0001")); // enter off, newline on
    put(424, hex("0d0a")); // code prefix, hex form
    put(460, hex("03"));   // code suffix, hex form
    u32(492, 1);
    u32(496, 2);
    u32(500, 1);
    u32(504, 1);
    u32(508, 20); // 2000 us
    u32(512, 4);  // 400 us
    u32(516, 115200);
    u32(520, 7);
    u32(524, 2);
    u32(528, 1);
    u32(532, 3);
    u32(536, 2);
    put(540, hex("01020101"));
    u32(544, 12);
    u32(548, 1);
    put(552, "ntp.example");
    put(600, "backup.example");
    put(656, hex("a1b2")); // card affixes, hex form
    put(688, hex("ff"));
    return b;
}
