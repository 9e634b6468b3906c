#pragma once

#include <QByteArray>

#include <memory>

// Undoes the gzip or deflate Content-Encoding of a reply piece by piece as it arrives, so that the
// HTTP layer can stop a reply that inflates past its limit before it fills the memory. (Qt's own
// decoding inflates whatever it has read in one go, a whole small bomb at once.)
class NuvNetworkInflater
{
public:
    enum EnResult {
        Inflated,   // all given bytes were taken; more may follow
        TooLarge,   // the output would pass the limit
        Broken      // the bytes are not of the encoding
    };

    // Whether this class undoes the encoding: "gzip", "x-gzip" or "deflate" (any case).
    static bool handles(const QByteArray &contentEncoding);

    explicit NuvNetworkInflater(qint64 maxBytes);
    ~NuvNetworkInflater();

    // Appends what the bytes inflate to. Once a result other than Inflated was given, it stays.
    EnResult inflate(const QByteArray &encoded, QByteArray &out);
    // Whether the encoded stream has come to its end; a reply cut short has not.
    bool finished() const { return m_finished; }

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    qint64 m_maxBytes;
    EnResult m_state = Inflated;
    bool m_finished = false;
};
