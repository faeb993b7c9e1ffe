// The request text a reader sends to its server for each card or code it
// reads: an HTTP-style GET whose query carries five values, by position.
#pragma once

#include <cstdint>
#include <string>

namespace readersim
{

struct ReportValues {
    std::string card = "12345678";
    std::string machine = "1";
    std::string sn = "SN01";
    // One character: a failed read (0 out, else in); two characters: a granted
    // read, the second one 0 for out, else in.
    std::string status = "11";
    uint64_t time = 0; // seconds since 1970-01-01 00:00:00 UTC
};

// "GET /qa/mcardsea?k1=CARD&k2=MACHINE&k3=SN&k4=STATUS&k5=TIME HTTP/1.1" and a
// Host line, each ended by CR LF, then the empty line. Values go in as given:
// a test may want odd ones.
std::string buildReportRequest(const ReportValues &v, const std::string &host);

} // namespace readersim
