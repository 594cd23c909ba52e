/*
 * Decodes the first image of an .ico file when its first directory entry holds an uncompressed
 * 32-bit bitmap of at most 256 by 256 pixels. Every other input, including short or inconsistent
 * headers, goes to Qt's ICO plugin through QImage::fromData. Each header field is checked against
 * the byte count before any pixel is read.
 */
#include "platform/controls/icoimage.h"

#include <QByteArray>

#include <cstdint>

namespace vxcontrols {

namespace {

// Little-endian: the byte read last ends up lowest. For example, bytes 01 02 with Size 2 give
// 0x0201. The caller keeps Offset + Size within Bytes.
uint32_t ReadLE(const std::string& Bytes, size_t Offset, int Size)
{
    uint32_t Value = 0;
    for (int I = Size - 1; I >= 0; --I)
        Value = Value << 8 | static_cast<unsigned char>(Bytes[Offset + I]);
    return Value;
}

QImage ReadWithPlugin(const std::string& IcoBytes)
{
    // fromRawData wraps the string without copying it, and IcoBytes outlives the call.
    return QImage::fromData(
        QByteArray::fromRawData(IcoBytes.data(), static_cast<qsizetype>(IcoBytes.size())), "ICO");
}

} // namespace

QImage ReadIcoImage(const std::string& IcoBytes)
{
    constexpr size_t DirectorySize = 6, EntrySize = 16, InfoHeaderSize = 40;
    // The directory must hold reserved 0, type 1 and a non-zero image count, and it must be
    // followed by at least one 16-byte entry.
    if (IcoBytes.size() < DirectorySize + EntrySize || ReadLE(IcoBytes, 0, 2) != 0 ||
        ReadLE(IcoBytes, 2, 2) != 1 || ReadLE(IcoBytes, 4, 2) == 0)
        return ReadWithPlugin(IcoBytes);
    const uint32_t ImageSize = ReadLE(IcoBytes, DirectorySize + 8, 4);
    const uint32_t ImageOffset = ReadLE(IcoBytes, DirectorySize + 12, 4);
    // The size is compared with what is left after the offset, so the sum is never formed and
    // cannot overflow. An image that does not begin with a 40-byte info header goes to the plugin.
    if (ImageOffset > IcoBytes.size() || ImageSize > IcoBytes.size() - ImageOffset ||
        ImageSize < InfoHeaderSize || ReadLE(IcoBytes, ImageOffset, 4) != InfoHeaderSize)
        return ReadWithPlugin(IcoBytes);
    const int32_t Width = static_cast<int32_t>(ReadLE(IcoBytes, ImageOffset + 4, 4));
    const int32_t DoubleHeight = static_cast<int32_t>(ReadLE(IcoBytes, ImageOffset + 8, 4));
    const uint32_t BitCount = ReadLE(IcoBytes, ImageOffset + 14, 2);
    const uint32_t Compression = ReadLE(IcoBytes, ImageOffset + 16, 4);
    // The stored height covers the colour rows and the mask together. For example, 128 becomes 64.
    const int32_t Height = DoubleHeight / 2;
    // The product is at most 256 * 256 * 4 = 262144, so it cannot overflow, and it keeps every
    // pixel read inside the bytes.
    if (BitCount != 32 || Compression != 0 || Width <= 0 || Width > 256 || Height <= 0 ||
        Height > 256 ||
        ImageSize - InfoHeaderSize <
            static_cast<uint32_t>(Width) * static_cast<uint32_t>(Height) * 4)
        return ReadWithPlugin(IcoBytes);

    // Rows are stored bottom up as blue, green, red, alpha; the AND mask after them is not needed
    // when every pixel carries its alpha.
    QImage Image(Width, Height, QImage::Format_ARGB32);
    const size_t Pixels = ImageOffset + InfoHeaderSize;
    for (int Y = 0; Y < Height; ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Height - 1 - Y));
        for (int X = 0; X < Width; ++X) {
            // For example, with Width 16, Y 1 and X 2, the pixel starts 72 bytes past Pixels.
            const size_t At = Pixels + (static_cast<size_t>(Y) * Width + X) * 4;
            Line[X] = qRgba(static_cast<unsigned char>(IcoBytes[At + 2]),
                            static_cast<unsigned char>(IcoBytes[At + 1]),
                            static_cast<unsigned char>(IcoBytes[At]),
                            static_cast<unsigned char>(IcoBytes[At + 3]));
        }
    }
    return Image;
}

} // namespace vxcontrols
