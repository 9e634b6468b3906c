#include "nuvnetworkinflater.h"

#include <zlib.h>

namespace {

const int kChunkBytes = 64 * 1024;
// zlib's window bits: 15, plus 32 to take a gzip or a zlib stream alike; negative for raw deflate,
// which some servers send as "deflate".
const int kGzipOrZlib = 15 + 32;
const int kRawDeflate = -15;

} // namespace

struct NuvNetworkInflater::Stream
{
    z_stream z{};
    bool open = false;
    bool anyOutput = false;
    bool triedRaw = false;

    bool init(int windowBits)
    {
        end();
        z = z_stream{};
        open = inflateInit2(&z, windowBits) == Z_OK;
        return open;
    }
    void end()
    {
        if (open)
            inflateEnd(&z);
        open = false;
    }
    ~Stream() { end(); }
};

bool NuvNetworkInflater::handles(const QByteArray &contentEncoding)
{
    const QByteArray encoding = contentEncoding.trimmed().toLower();
    return encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate";
}

NuvNetworkInflater::NuvNetworkInflater(qint64 maxBytes)
    : m_stream(new Stream)
    , m_maxBytes(maxBytes)
{
    if (!m_stream->init(kGzipOrZlib))
        m_state = Broken;
}

NuvNetworkInflater::~NuvNetworkInflater() = default;

NuvNetworkInflater::EnResult NuvNetworkInflater::inflate(const QByteArray &encoded, QByteArray &out)
{
    if (m_state != Inflated || m_finished || encoded.isEmpty())
        return m_state;
    z_stream &z = m_stream->z;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(encoded.constData()));
    z.avail_in = uInt(encoded.size());
    char buffer[kChunkBytes];
    // Until the input is taken and the last call did not fill the buffer (output may be pending).
    bool full = false;
    while (z.avail_in > 0 || full) {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        const int status = ::inflate(&z, Z_NO_FLUSH);
        const qint64 produced = qint64(sizeof buffer) - z.avail_out;
        if (status == Z_DATA_ERROR && !m_stream->anyOutput && !m_stream->triedRaw
            && z.total_in == uLong(encoded.size()) - z.avail_in) {
            // No zlib or gzip head: a raw deflate stream. Start again from the first byte, which
            // is in this piece.
            m_stream->triedRaw = true;
            if (!m_stream->init(kRawDeflate))
                return m_state = Broken;
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(encoded.constData()));
            z.avail_in = uInt(encoded.size());
            continue;
        }
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            return m_state = Broken;
        if (out.size() + produced > m_maxBytes)
            return m_state = TooLarge;
        out.append(buffer, int(produced));
        m_stream->anyOutput = m_stream->anyOutput || produced > 0;
        if (status == Z_STREAM_END) {
            m_finished = true; // bytes after the end are left alone
            break;
        }
        full = z.avail_out == 0;
        if (status == Z_BUF_ERROR && produced == 0)
            break;
    }
    return m_state;
}
