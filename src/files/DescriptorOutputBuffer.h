#pragma once

#include <streambuf>
#include <vector>

namespace tulve {

// An output stream buffer over a file descriptor that it owns, so that a
// writer can create its file with the system's own flags (exclusive, no links
// followed) and still write through std::ostream. It keeps the errno of the
// first failed write, so a caller can say why a file is incomplete; after a
// failure it drops what it is given.
class DescriptorOutputBuffer : public std::streambuf
{
public:
    explicit DescriptorOutputBuffer(int descriptor);
    ~DescriptorOutputBuffer() override;
    DescriptorOutputBuffer(const DescriptorOutputBuffer&) = delete;
    DescriptorOutputBuffer& operator=(const DescriptorOutputBuffer&) = delete;

    // The errno of the first failed write, fsync or close; 0 while none failed.
    int Error() const noexcept { return m_error; }

    // Writes what is buffered, then (with `sync`) waits until the data is on
    // the disk, where a full disk may show itself only now, and closes the
    // descriptor. Returns Error().
    int Finish(bool sync);

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool Drain();

    int m_descriptor;
    int m_error = 0;
    std::vector<char> m_buffer;
};

} // namespace tulve
