/*
 * Writes small byte samples and real encoded images into a temporary folder and checks which
 * picture type the sniffer reports for each path. The table-driven test feeds hand-made headers,
 * whole and cut short, through write(), while the encoder test lets QImage produce the files.
 * Recognised content gives "jpg", "gif" or "png"; for anything else tried here, a missing path
 * included, the answer is an empty string. The folder is a member, so the slots share it and it is
 * removed together with the test object.
 */
#include "platform/ui/PictureSniffer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace ui;

class TestPictureSniffer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the full path of the new file. The local QFile closes on return, so the bytes are on
    // disk before the sniffer opens the path. A failure ends the run through qFatal, because
    // QVERIFY returns without a value and cannot be used in a function that returns a QString.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void typeComesFromTheFirstBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type");
        // The length is given because the literal holds zero bytes, at which a plain conversion
        // would stop: 8 signature bytes, 4 length bytes and "IHDR" make 16.
        const QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
        QTest::newRow("jpg JFIF") << QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) << "jpg";
        // The literal is split after \x10 because "E" is a hex digit and would be read as part of
        // the escape.
        QTest::newRow("jpg Exif") << QByteArray("\xFF\xD8\xFF\xE1\0\x10" "Exif", 10) << "jpg";
        QTest::newRow("gif87a") << QByteArray("GIF87a\x01\0\x01\0", 10) << "gif";
        QTest::newRow("gif89a") << QByteArray("GIF89a\x01\0\x01\0", 10) << "gif";
        QTest::newRow("png") << png << "png";
        QTest::newRow("bmp") << QByteArray("BM\x36\0\0\0\0\0", 8) << "";
        QTest::newRow("swf") << QByteArray("FWS\x09\0\0\0\0", 8) << "";
        QTest::newRow("text") << QByteArray("hello, world") << "";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("truncated jpg") << QByteArray("\xFF\xD8", 2) << "";
        QTest::newRow("truncated gif") << QByteArray("GIF8") << "";
        // Seven bytes are one short of the 8-byte PNG signature, so a partial match must not
        // count.
        QTest::newRow("truncated png") << png.left(7) << "";
        QTest::newRow("gif lower case") << QByteArray("gif89a\x01\0", 8) << "";
    }
    void typeComesFromTheFirstBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, type);
        // The name says jpg whatever the content: the sniffer must not trust it.
        QCOMPARE(sniffPictureType(write(QTest::currentDataTag() + QStringLiteral(".jpg"), bytes)), type);
    }

    void missingOrUnreadablePathGivesEmpty()
    {
        // An empty result covers a missing file, a folder and an empty path alike. QString()
        // equals an empty string in a comparison, so the caller needs no separate error value.
        QCOMPARE(sniffPictureType(m_dir.filePath("missing.png")), QString());
        QCOMPARE(sniffPictureType(m_dir.path()), QString());
        QCOMPARE(sniffPictureType(QString()), QString());
    }

    void picturesWrittenByAnEncoderAreRecognised_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("type");
        QTest::newRow("PNG") << "PNG" << "png";
        QTest::newRow("JPG") << "JPG" << "jpg";
        // BMP is a valid image that Qt can write, yet the sniffer is expected to leave it
        // unrecognised.
        QTest::newRow("BMP") << "BMP" << "";
    }
    void picturesWrittenByAnEncoderAreRecognised()
    {
        QFETCH(QString, format);
        QFETCH(QString, type);
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = m_dir.filePath("encoded." + format.toLower());
        // The format is passed explicitly, so the encoder does not depend on the file suffix.
        QVERIFY(image.save(path, qPrintable(format)));
        QCOMPARE(sniffPictureType(path), type);
    }
};

QTEST_MAIN(TestPictureSniffer)
#include "tst_picturesniffer.moc"
