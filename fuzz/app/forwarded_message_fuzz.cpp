// Messages from another process's socket: the decoder must never crash or
// allocate what the bytes do not hold, and a decoded list must encode back to
// the bytes it came from.
#include "app/single_instance_message.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    QByteArray const bytes(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    QStringList const entries = velmor::app::decode_forwarding_list(bytes);
    velmor::app::ForwardedRequest const request = velmor::app::plan_forwarded_request(entries);
    (void)request;
    if (!entries.isEmpty()) {
        QByteArray const again = velmor::app::encode_forwarding_list(entries);
        if (again.size() > bytes.size() || !bytes.startsWith(again)) {
            std::abort();
        }
    }
    return 0;
}
