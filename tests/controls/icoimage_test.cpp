/*
 * Compares vxcontrols::ReadIcoImage with Qt's own ICO reader on the program icon, and checks that
 * a changed image and broken data give the same result as Qt or a null image.
 */
#include "platform/controls/icoimage.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

std::string ProgramIcon()
{
    QFile File(QStringLiteral(SOURCE_DIR "/resources/vantorix.ico"));
    EXPECT_TRUE(File.open(QIODevice::ReadOnly));
    return File.readAll().toStdString();
}

QImage ReadByQt(const std::string& Bytes)
{
    return QImage::fromData(QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())), "ICO")
        .convertToFormat(QImage::Format_ARGB32);
}

TEST(IcoImage, ThirtyTwoBitImagesDecodeAsQtsOwnReaderDoes)
{
    const std::string Icon = ProgramIcon();
    // Both images are converted to ARGB32 so that QImage equality compares pixels in the same
    // format.
    const QImage Ours = vxcontrols::ReadIcoImage(Icon).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(Ours.size(), QSize(16, 16));
    EXPECT_EQ(Ours, ReadByQt(Icon));
    EXPECT_EQ(qAlpha(Ours.pixel(0, 0)), 0); // the corner is transparent
}

TEST(IcoImage, OtherKindsAndBrokenDataFallBackToQt)
{
    // An image of another depth is left to Qt's reader, whatever it makes of it.
    std::string Icon = ProgramIcon();
    Icon[22 + 14] = 24;
    EXPECT_EQ(vxcontrols::ReadIcoImage(Icon).isNull(), ReadByQt(Icon).isNull());
    // Empty data, a six-byte string, the icon cut to 60 bytes and 40 arbitrary bytes must each
    // give a null image.
    for (const std::string& Broken : {std::string(), std::string("\0\0\1\0\1\0", 6),
                                      Icon.substr(0, 60), std::string(40, 'x')}) {
        EXPECT_TRUE(vxcontrols::ReadIcoImage(Broken).isNull());
    }
}

} // namespace
