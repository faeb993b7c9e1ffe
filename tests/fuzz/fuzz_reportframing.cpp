// The report receiver's framing: a TCP stream of reports cut into reads
// anywhere. The first byte picks line or HTTP framing and the read sizes; the
// rest is the stream. Whatever the cuts, the requests taken out must be the
// ones a single read gives, each a whole request and nothing more, and a
// connection stays open only while what waits for its end is within bounds.
#include "site/report.h"
#include "site/reportreceiver.h"

#include <climits>
#include <cstdlib>

namespace
{

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool endsHeader(const QByteArray &r)
{
    return r.endsWith("\r\n\r\n") || r.endsWith("\n\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const auto kind = (data[0] & 1) ? site::ReportKind::Tcp : site::ReportKind::TcpHttp;
    const int step = 1 + (data[0] >> 1) % 64;
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), int(size - 1));

    // Unbounded, in one read and in reads of `step` bytes: the same requests.
    site::RequestFraming whole, cut;
    QList<QByteArray> once, inPieces;
    check(site::takeRequests(kind, whole, stream, once, INT_MAX));
    for (int i = 0; i < stream.size(); i += step)
        check(site::takeRequests(kind, cut, stream.mid(i, step), inPieces, INT_MAX));
    check(once == inPieces);
    check(whole.pending == cut.pending && whole.skipBody == cut.skipBody);
    check(whole.skipBody >= 0);

    for (const QByteArray &r : once) {
        if (kind == site::ReportKind::Tcp) {
            check(!r.contains('\n'));
        } else {
            // A request is one header block: it ends at its empty line and
            // holds no earlier one.
            check(endsHeader(r));
            const int lf = r.indexOf("\n\n"), crlf = r.indexOf("\r\n\r\n");
            check((lf < 0 || lf == r.size() - 2) && (crlf < 0 || crlf == r.size() - 4));
        }
        const Report report = Report::parse(Report::decode(r));
        check(!report.recognised || report.values.size() == Report::ValueCount);
    }
    if (kind == site::ReportKind::Tcp) {
        // Nothing dropped, nothing added: lines and the rest are the stream.
        QByteArray joined;
        for (const QByteArray &r : once)
            joined += r + '\n';
        check(joined + whole.pending == stream);
    }
    if (kind == site::ReportKind::Tcp)
        check(!whole.pending.contains('\n'));
    else
        check(!whole.pending.contains("\n\n") && !whole.pending.contains("\r\n\r\n"));

    // Bounded: false exactly when the unfinished rest outgrows the bound; the
    // requests taken before are those of the unbounded run.
    const int bound = 16 + (data[0] % 97);
    site::RequestFraming small;
    QList<QByteArray> bounded;
    for (int i = 0; i < stream.size(); i += step) {
        if (!site::takeRequests(kind, small, stream.mid(i, step), bounded, bound)) {
            check(small.pending.size() > bound);
            break;
        }
        check(small.pending.size() <= bound);
    }
    check(bounded.size() <= once.size());
    for (int i = 0; i < bounded.size(); ++i)
        check(bounded.at(i) == once.at(i));
    return 0;
}
