/*
 * Collects stream output in a 64 KiB block and passes it on to a descriptor. overflow(), sync()
 * and Finish() all go through Drain(), which writes the block out and keeps the first errno in
 * m_error. Once an error is recorded nothing more is written. The destructor closes without
 * draining, so a caller that wants its last bytes written must call Finish().
 */
#include "files/DescriptorOutputBuffer.h"

#include <cerrno>

#include "files/PlatformFiles.h"

namespace tulve {

DescriptorOutputBuffer::DescriptorOutputBuffer(int descriptor)
    : m_descriptor(descriptor), m_buffer(1 << 16)
{
    // One place is kept for the character that overflow() is handed.
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size() - 1);
}

DescriptorOutputBuffer::~DescriptorOutputBuffer()
{
    if (m_descriptor >= 0)
        PlatformFiles::Close(m_descriptor);
}

int DescriptorOutputBuffer::Finish(bool sync)
{
    Drain();
    if (m_descriptor < 0)
        return m_error;
    if (sync && m_error == 0 && PlatformFiles::FlushToDisk(m_descriptor) != 0)
        m_error = errno;
    // Closed even after an earlier error, which then stays the one reported.
    if (PlatformFiles::Close(m_descriptor) != 0 && m_error == 0)
        m_error = errno;
    m_descriptor = -1;
    return m_error;
}

DescriptorOutputBuffer::int_type DescriptorOutputBuffer::overflow(int_type c)
{
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        // Always within the block, as the put area ends one place before it.
        pbump(1);
    }
    // not_eof() is needed because a bare flush passes eof, and returning that would signal
    // failure.
    return Drain() ? traits_type::not_eof(c) : traits_type::eof();
}

int DescriptorOutputBuffer::sync()
{
    return Drain() ? 0 : -1;
}

bool DescriptorOutputBuffer::Drain()
{
    const char* next = pbase();
    const char* const end = pptr();
    while (m_error == 0 && next < end) {
        if (m_descriptor < 0) {
            m_error = EBADF;
            break;
        }
        const long written =
            PlatformFiles::Write(m_descriptor, next, static_cast<std::size_t>(end - next));
        if (written < 0) {
            // An interrupted write took nothing, so the same bytes are tried again; any other
            // error ends the loop through m_error.
            if (errno != EINTR)
                m_error = errno;
            continue;
        }
        if (written == 0) {
            m_error = EIO; // no progress and no reason: never spin on it
            break;
        }
        next += written;
    }
    // Emptied after a failure too, so overflow() keeps its spare place.
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size() - 1);
    return m_error == 0;
}

} // namespace tulve
