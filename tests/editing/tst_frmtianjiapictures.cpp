// The question editor's pictures and layout: loading a picture (size, real
// type, the stored copy shown), the refusals that store nothing, removal, a
// type word without bytes; the places of the question area, the picture keys
// and the explanation panel.
#include "EditorFixture.h"
#include "core/VokModImage.h"
#include "display/VokPicGif.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>

using namespace editorfixture;

namespace {

// The tests compare these texts whole. The two type messages differ in the order of the first two
// extensions, .jpg first for the question picture and .gif first for the explanation picture, so a
// comparison also catches the message of the wrong picture.
const QString SizeMessage = QStringLiteral("图片文件不要大于500K，宽高比最好4:3附近，宽度像素最好在1600点以下。");
const QString QuestionTypeMessage = QStringLiteral("文件类型有误，系统仅可上传 .jpg .gif .png .swf 型图型文件！");
const QString ExplanationTypeMessage = QStringLiteral("文件类型有误，系统仅可上传 .gif .jpg .png .swf 型图型文件！");
const QString StoreFailed = QStringLiteral("无法将当前图片文件存入数据库！或你取消了存储操作？");

// Brings a file to an exact length by adding zero bytes after its last byte. The picture in front
// stays as it was, so a padded PNG still decodes, and the size limit can be tried to the byte.
QByteArray padded(QByteArray bytes, qsizetype size)
{
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// Takes the visibility of Label1 as the sign of the control's no-picture state. isVisibleTo() asks
// whether the label would show if the control did, so the answer doesn't depend on the control or
// its window being on screen.
bool noPictureShown(VokPicGif* picture)
{
    return picture->Label1()->isVisibleTo(picture);
}

// PNG stores its numbers with the most significant byte first, whatever the machine's own order:
// 200 becomes 00 00 00 C8.
QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The checksum PNG wants behind each chunk, worked out bit by bit: the register starts as all ones
// and is inverted at the end. A reader may reject a chunk whose checksum is wrong, and then a test
// would meet a damaged file instead of an oversized one.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // The cast keeps a byte of 0x80 or more from being sign-extended, which would flip the
        // upper 24 bits of the register as well.
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers type and data but not the length.
// The type must be four bytes. IEND with no data gives length 0 and a chunk of 12 bytes.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A well-formed PNG of the given size whose pixels are a little run of
// zeros: its header reads, its pixels do not fit the reader's memory.
QByteArray hugePng(quint32 width, quint32 height)
{
    // The IHDR data is 13 bytes: width, height, then 8 bits a channel, colour with alpha, and
    // three zeros. The explicit length 5 is needed because the literal contains zero bytes, at
    // which a plain string conversion would stop. At four bytes a pixel, 20000 x 20000 asks for
    // 1.6 billion bytes.
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // qCompress() puts a four-byte length of its own before the zlib stream. IDAT must hold the
    // bare stream, so mid(4) drops it.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
           + pngChunk("IDAT", qCompress(QByteArray(1000, '\0')).mid(4)) + pngChunk("IEND", {});
}

// A picture of noise, which PNG cannot squeeze: about 3 bytes a pixel.
QByteArray noisePng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed gives the same pixels on every run, so the size of the encoded file doesn't
    // wander across the bounds a test sets for it.
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            // The low bits of this generator repeat after a few steps and would compress well. The
            // shift drops the lowest eight and leaves 24 bits, which fill red, green and blue.
            image.setPixel(x, y, seed >> 8);
        }
    }
    return encoded(image, "PNG");
}

// While it lives no file of this process may grow past the limit: a write
// beyond it fails as on a full disk.
class FileSizeLimit {
public:
    // Ignoring SIGXFSZ comes first: by default that signal ends the process, and with it ignored
    // the write returns an error instead. The old limits are read before the change, and just the
    // soft limit is lowered, because an ordinary process can't raise a lowered hard limit again.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back the limits read by the constructor, so the restriction ends with the scope of the
    // object, also when a failed check leaves the test early.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }
    // A copy would lift the limit in its own destructor while the first object still counts on it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
};

} // namespace

// QtTest runs init() before and cleanup() after each test function, and again for each row of a
// _data table, so no test sees what another stored. The Editor is a local variable in the tests:
// it is destroyed on return, before cleanup() takes away the bank it works on.
class TestFrmTianJiaPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loadPicture_data();
    void loadPicture();
    void cancelledOrMissingFileDoesNothing();
    void refusedSaveStoresNothing_data();
    void refusedSaveStoresNothing();
    void failedRowWriteKeepsTheBytes();
    void pictureThatCannotShowIsRefused_data();
    void pictureThatCannotShowIsRefused();
    void failedCommitReadsTheRowAgain();
    void removePicture();
    void typeWithoutBytesShowsNoPicture();

    void placesOfTheQuestionArea();
    void pictureKeys();
    void explanationPanel();
    void showingTheExplanationShrinksThePicture();
    void backgroundClickShrinksThePictures_data();
    void backgroundClickShrinksThePictures();
    void checkPicReservesRoom();
    void nothingWhileEditing();

private:
    // Writes the bytes to a file in the test's temporary folder and returns its path. The local
    // QFile closes on return, so the contents are on file before a caller hands the path on. Using
    // a name twice replaces the earlier contents.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_files->filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    std::unique_ptr<EditorBank> m_bank;
    std::unique_ptr<QTemporaryDir> m_files;
    // Stands in for the file dialog: a test queues the path to be chosen before it clicks, and a
    // request with nothing queued counts as cancelled.
    std::unique_ptr<ui::FileChooserRecorder> m_chooser;
};

// If the bank doesn't start, QVERIFY returns here and QtTest doesn't run the test function, so no
// test works with the two pointers still null.
void TestFrmTianJiaPictures::init()
{
    m_bank = std::make_unique<EditorBank>();
    QVERIFY(m_bank->start());
    m_files = std::make_unique<QTemporaryDir>();
    m_chooser = std::make_unique<ui::FileChooserRecorder>();
}

// Releases in the reverse order of init(). Resetting a pointer that is still null does nothing.
void TestFrmTianJiaPictures::cleanup()
{
    m_chooser.reset();
    m_files.reset();
    m_bank.reset();
}

// ---- loading ------------------------------------------------------------------------------

void TestFrmTianJiaPictures::loadPicture_data()
{
    // 1 is the question's picture, 2 the explanation's; each has its own upload button, type field
    // and pair of columns.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");      // stored type word, "" when refused
    QTest::addColumn<QString>("message");   // the last message, when refused

    // The rows show that name and contents are both checked. The stored type follows the contents,
    // so a PNG called named.jpg is stored as png and a BMP called bitmap.jpg is refused. The name
    // counts too: a real JPEG ending in .jpeg is refused.
    const QByteArray png = imageBytes("PNG");
    QTest::newRow("jpeg named .JPG") << 1 << "photo.JPG" << imageBytes("JPG") << "jpg" << "";
    QTest::newRow("png named .jpg") << 1 << "named.jpg" << png << "png" << "";
    // The limit is inclusive: 500 x 1024 = 512,000 bytes are stored, one byte more is refused.
    QTest::newRow("512,000 bytes") << 1 << "exact.png" << padded(png, 512000) << "png" << "";
    QTest::newRow("512,001 bytes") << 1 << "big.png" << padded(png, 512001) << "" << SizeMessage;
    QTest::newRow("bmp named .jpg") << 1 << "bitmap.jpg" << imageBytes("BMP") << "" << QuestionTypeMessage;
    QTest::newRow(".jpeg") << 1 << "photo.jpeg" << imageBytes("JPG") << "" << QuestionTypeMessage;
    QTest::newRow(".swf unread") << 1 << "movie.swf" << QByteArray("FWS").append(40, 'x') << "swf" << "";
    // Three letters and six more bytes make 9. The type is accepted, as in the row above with 43
    // bytes, but the file is too short to be stored, hence the store message and not the type
    // message.
    QTest::newRow("9 bytes") << 1 << "tiny.swf" << QByteArray("FWS").append(6, 'x') << "" << StoreFailed;
    QTest::newRow("explanation png") << 2 << "answer.gif" << png << "png" << "";
    QTest::newRow("explanation bmp") << 2 << "answer.png" << imageBytes("BMP") << "" << ExplanationTypeMessage;
}

void TestFrmTianJiaPictures::loadPicture()
{
    QFETCH(int, which);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);
    QFETCH(QString, message);
    const QString typeColumn = which == 2 ? QStringLiteral("图片2") : QStringLiteral("图片");
    const QString bytesColumn = which == 2 ? QStringLiteral("位图2") : QStringLiteral("位图");
    // Must be set before the Editor is built, which opens on this question. E1-2 starts with no
    // picture and no modification date, so the checks below can tell a refusal from a load.
    EditQuestionId = QStringLiteral("E1-2");
    Editor e;
    // Queued before the click, because the click itself asks for the file.
    m_chooser->queueAnswer(file(name, bytes));
    e.click(which == 2 ? QStringLiteral("ComUpLoad2") : QStringLiteral("ComUpLoad1"));

    // Field 15 shows the type of the question's picture, field 22 that of the explanation's.
    const int typeBox = which == 2 ? 22 : 15;
    auto* picture = e.control<VokPicGif>(which == 2 ? QStringLiteral("VokPicGif2") : QStringLiteral("VokPicGif1"));
    if (type.isEmpty()) {
        QCOMPARE(m_bank->messages().last().text, message);
        QVERIFY(e.text(typeBox).isEmpty());
        // The type may be NULL or empty text, since toString() makes an empty string of both. The
        // bytes must come back as an invalid variant, and the date must still be null, which shows
        // that the row was not saved on the way to the refusal.
        QVERIFY(question(QStringLiteral("E1-2"), typeColumn).toString().isEmpty());
        QVERIFY(!question(QStringLiteral("E1-2"), bytesColumn).isValid());
        QVERIFY(question(QStringLiteral("E1-2"), QStringLiteral("修改日期")).isNull());
        return;
    }
    // Loading saves by itself: without a press of cmdUpdate the row holds type, bytes and a new
    // modification date, and the window is still browsing.
    QVERIFY(m_bank->messages().texts().isEmpty());
    QVERIFY(e.browsing());
    QCOMPARE(e.text(typeBox), type);
    QCOMPARE(question(QStringLiteral("E1-2"), typeColumn).toString(), type);
    QCOMPARE(question(QStringLiteral("E1-2"), bytesColumn).toByteArray(), bytes);
    QCOMPARE(question(QStringLiteral("E1-2"), QStringLiteral("修改日期")).toString(), QStringLiteral("2024-03-01 00:00:00"));
    // On screen is the copy read back from the bank, small.
    const QString shown = (which == 2 ? TempPicBase2 : TempPicBase1) + QLatin1Char('.') + type;
    QCOMPARE(picture->BrxPicFile(), shown);
    QVERIFY(!picture->isHidden());
    QCOMPARE(picture->Gfd(), int(VokPicGif::Small));
    // The shown file must equal the upload byte for byte, padding included, so a picture decoded
    // and encoded again would not pass.
    QFile copy(shown);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);
}

void TestFrmTianJiaPictures::cancelledOrMissingFileDoesNothing()
{
    EditQuestionId = QStringLiteral("E1-2");
    Editor e;
    e.click(QStringLiteral("ComUpLoad1"));   // cancelled
    m_chooser->queueAnswer(m_files->filePath(QStringLiteral("gone.png")));
    e.click(QStringLiteral("ComUpLoad1"));
    // Two requests prove that both clicks reached the file dialog. Without this, a dead button
    // would pass the checks below.
    QCOMPARE(m_chooser->requests().size(), 2);
    QVERIFY(m_bank->messages().texts().isEmpty());
    QVERIFY(question(QStringLiteral("E1-2"), QStringLiteral("修改日期")).isNull());
}

void TestFrmTianJiaPictures::refusedSaveStoresNothing_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("spoil");      // what keeps Save from writing
    QTest::addColumn<bool>("remove");        // removal rather than loading
    // Loads use E1-2, which has no picture, and removals E1-1, which has one to lose.
    QTest::newRow("load, no question text") << "E1-2" << "text" << false;
    QTest::newRow("load, no paper") << "E1-2" << "paper" << false;
    QTest::newRow("load, order no number") << "E1-2" << "order" << false;
    QTest::newRow("remove, no question text") << "E1-1" << "text" << true;
    QTest::newRow("remove, no paper") << "E1-1" << "paper" << true;
}

void TestFrmTianJiaPictures::refusedSaveStoresNothing()
{
    QFETCH(QString, id);
    QFETCH(QString, spoil);
    QFETCH(bool, remove);
    if (spoil == QStringLiteral("paper"))
        local().execute(QStringLiteral("UPDATE 总题库 SET 试卷号 = '' WHERE 发表号 = ?"), {id});
    // Read after the paper number is blanked and before the window opens, so the comparison at the
    // end measures what the click did. The missing paper is set in the bank, while the other two
    // faults are typed into the open window.
    const QVariant bytesBefore = question(id, QStringLiteral("位图"));
    const QString typeBefore = question(id, QStringLiteral("图片")).toString();
    EditQuestionId = id;
    Editor e;
    // Two spaces and not an empty string: text made of blanks counts as no question text.
    if (spoil == QStringLiteral("text"))
        e.rich(1)->setText(QStringLiteral("  "));
    if (spoil == QStringLiteral("order"))
        e.field(6)->setText(QStringLiteral("abc"));
    if (remove) {
        e.click(e.field(15));
    } else {
        m_chooser->queueAnswer(file(QStringLiteral("p.png"), imageBytes("PNG")));
        e.click(QStringLiteral("ComUpLoad1"));
    }
    // A removal first asks for confirmation and then reports the refusal, which makes two
    // messages; a load has just the refusal.
    QCOMPARE(m_bank->messages().count(), remove ? 2 : 1);
    QCOMPARE(question(id, QStringLiteral("位图")), bytesBefore);
    QCOMPARE(question(id, QStringLiteral("图片")).toString(), typeBefore);
    QCOMPARE(e.text(15), typeBefore);
}

void TestFrmTianJiaPictures::failedRowWriteKeepsTheBytes()
{
    // The row's write fails after the bytes went in: both are taken back.
    const bool view = scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = '总题库'")).toString()
                      == QStringLiteral("view");
    // SQLite takes INSTEAD OF triggers on views and BEFORE triggers on tables, so the kind depends
    // on what the name stands for. The trigger fires on updates that set the type column. ABORT
    // undoes the failing statement and no earlier one, so bytes already written disappear only if
    // the editor takes them back.
    local().execute(QStringLiteral("CREATE TRIGGER 类型故障 %1 UPDATE OF 图片 ON 总题库 BEGIN SELECT RAISE(ABORT, '注入的故障'); END")
                        .arg(view ? QStringLiteral("INSTEAD OF") : QStringLiteral("BEFORE")));
    EditQuestionId = QStringLiteral("E1-2");
    Editor e;
    m_chooser->queueAnswer(file(QStringLiteral("p.png"), imageBytes("PNG")));
    e.click(QStringLiteral("ComUpLoad1"));
    QCOMPARE(m_bank->messages().count(), 1);
    QVERIFY(e.text(15).isEmpty());
    QVERIFY(!question(QStringLiteral("E1-2"), QStringLiteral("位图")).isValid());
    QVERIFY(e.control<VokPicGif>(QStringLiteral("VokPicGif1"))->isHidden());

    // Once the row can be written, the same load goes through.
    local().execute(QStringLiteral("DROP TRIGGER 类型故障"));
    m_chooser->queueAnswer(file(QStringLiteral("p.png"), imageBytes("PNG")));
    e.click(QStringLiteral("ComUpLoad1"));
    QCOMPARE(question(QStringLiteral("E1-2"), QStringLiteral("图片")).toString(), QStringLiteral("png"));
}

void TestFrmTianJiaPictures::pictureThatCannotShowIsRefused_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    const QString typeTitle = QStringLiteral("文件类型有误？");
    // Large enough that half of the file still has its header. The first 60 bytes, used for the
    // explanation row, keep the signature (8) and the header chunk (25): type and size can be
    // read, the picture can't be decoded.
    const QByteArray png = imageBytes("PNG", 200, 150);
    QTest::newRow("png cut short") << 1 << "cut.png" << png.left(png.size() / 2) << QuestionTypeMessage << typeTitle;
    QTest::newRow("png signature, no picture")
        << 1 << "garbage.png" << QByteArray("\x89PNG\r\n\x1a\n", 8).append(200, 'x') << QuestionTypeMessage
        << typeTitle;
    QTest::newRow("explanation cut short") << 2 << "cut.gif" << png.left(60) << ExplanationTypeMessage << typeTitle;
    // The file itself is tiny and passes the byte limit, so it is the pixel size that brings up
    // the size message, with its own title.
    QTest::newRow("20000 x 20000") << 1 << "huge.png" << hugePng(20000, 20000) << SizeMessage
                                   << QStringLiteral("图片说明");
}

void TestFrmTianJiaPictures::pictureThatCannotShowIsRefused()
{
    // The control would show its no-picture state: nothing is stored, and
    // the message says why.
    QFETCH(int, which);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QString, title);
    EditQuestionId = QStringLiteral("E1-2");
    Editor e;
    m_chooser->queueAnswer(file(name, bytes));
    e.click(which == 2 ? QStringLiteral("ComUpLoad2") : QStringLiteral("ComUpLoad1"));
    // Exactly one message: the refusal ends the load, and no second complaint about storing
    // follows.
    QCOMPARE(m_bank->messages().count(), 1);
    QCOMPARE(m_bank->messages().last().text, message);
    QCOMPARE(m_bank->messages().last().title, title);
    QVERIFY(e.text(which == 2 ? 22 : 15).isEmpty());
    QVERIFY(!question(QStringLiteral("E1-2"), which == 2 ? QStringLiteral("位图2") : QStringLiteral("位图")).isValid());
    QVERIFY(question(QStringLiteral("E1-2"), QStringLiteral("修改日期")).isNull());
}

void TestFrmTianJiaPictures::failedCommitReadsTheRowAgain()
{
    // The bank's log is emptied and no file may grow past 64 KB: the commit of
    // a 200 KB picture finds the disk full after the row was written.
    const QByteArray picture = noisePng(256, 256);
    // The picture must be well above the 64 KB limit, or the commit would succeed, and within the
    // upload limit, or it would be refused before anything is written.
    QVERIFY(picture.size() > 150000 && picture.size() <= 512000);
    // Written before the limit is in force, which would also cut this file off at 65,536 bytes.
    const QString path = file(QStringLiteral("noise.png"), picture);
    EditQuestionId = QStringLiteral("E1-2");
    Editor e;
    // Moves the log's contents into the bank and cuts the log to zero length, so the picture's
    // pages have to make it grow from the start and run into the limit. The check below also
    // passes when there is no log file, whose size reads as 0.
    local().execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QVERIFY(QFileInfo(m_bank->folder().bankPath() + QStringLiteral("-wal")).size() < 4096);
    {
        // The limit covers the click alone; the reads and saves after the block need normal writes
        // again.
        FileSizeLimit full(64 * 1024);
        m_chooser->queueAnswer(path);
        e.click(QStringLiteral("ComUpLoad1"));
    }
    QCOMPARE(m_bank->messages().count(), 1);
    QVERIFY(e.browsing());
    QVERIFY(e.text(15).isEmpty());
    QVERIFY(question(QStringLiteral("E1-2"), QStringLiteral("图片")).toString().isEmpty());
    QVERIFY(!question(QStringLiteral("E1-2"), QStringLiteral("位图")).isValid());

    // The window holds what the bank holds: leaving the row and coming back
    // shows no picture type, and later saves of the question go through.
    e.click(QStringLiteral("cmdNext"));
    e.click(QStringLiteral("cmdPrevious"));
    QCOMPARE(e.id(), QStringLiteral("E1-2"));
    QVERIFY(e.text(15).isEmpty());
    e.click(QStringLiteral("cmdEdit"));
    e.rich(1)->setText(QStringLiteral("改过的问题"));
    e.click(QStringLiteral("cmdUpdate"));
    // Messages add up over the test, so a count of 1 means that none has come since the failed
    // commit.
    QCOMPARE(m_bank->messages().count(), 1);
    QVERIFY(e.browsing());
    QCOMPARE(question(QStringLiteral("E1-2"), QStringLiteral("问TXT")).toString(), QStringLiteral("改过的问题"));
    // The same file, now without the limit, is stored whole: the failed commit left nothing behind
    // that blocks a later load.
    m_chooser->queueAnswer(path);
    e.click(QStringLiteral("ComUpLoad1"));
    QCOMPARE(m_bank->messages().count(), 1);
    QCOMPARE(question(QStringLiteral("E1-2"), QStringLiteral("图片")).toString(), QStringLiteral("png"));
    QCOMPARE(question(QStringLiteral("E1-2"), QStringLiteral("位图")).toByteArray(), picture);
}

void TestFrmTianJiaPictures::removePicture()
{
    // No question is chosen beforehand, so the window opens on E1-1, which has a picture.
    // Answering No must leave its bytes in place.
    Editor e;
    auto* picture = e.control<VokPicGif>(QStringLiteral("VokPicGif1"));
    QVERIFY(!picture->isHidden());
    m_bank->messages().queueAnswer(ui::Result::No);
    e.click(e.field(15));
    QCOMPARE(m_bank->messages().count(), 1);
    QVERIFY(m_bank->messages().last().text.startsWith(QStringLiteral("确实要清空数据库中的当前图片吗？")));
    QVERIFY(question(QStringLiteral("E1-1"), QStringLiteral("位图")).isValid());

    // The label of field 15 starts the removal just as the field does. No answer is queued this
    // time, and the removal goes ahead.
    e.click(QStringLiteral("lblLabels(15)"));
    QCOMPARE(m_bank->messages().count(), 2);
    QVERIFY(e.text(15).isEmpty());
    QVERIFY(picture->isHidden());
    QVERIFY(question(QStringLiteral("E1-1"), QStringLiteral("图片")).toString().isEmpty());
    QVERIFY(!question(QStringLiteral("E1-1"), QStringLiteral("位图")).isValid());

    // Without a picture a click does nothing.
    e.click(e.field(15));
    QCOMPARE(m_bank->messages().count(), 2);
}

void TestFrmTianJiaPictures::typeWithoutBytesShowsNoPicture()
{
    // Gives E1-2 the same type word as the first question but no bytes. Both questions then use
    // the same temporary file name, so a file left over from the first would be shown for the
    // second.
    local().execute(QStringLiteral("UPDATE 总题库 SET 图片 = 'png' WHERE 发表号 = 'E1-2'"));
    Editor e;
    auto* picture = e.control<VokPicGif>(QStringLiteral("VokPicGif1"));
    const QString temp = TempPicBase1 + QStringLiteral(".png");
    QVERIFY(QFile::exists(temp));
    QVERIFY(!noPictureShown(picture));
    e.click(QStringLiteral("cmdNext"));
    // The first question's picture is not left showing as the second's.
    QVERIFY(!picture->isHidden());
    // The control stays visible and keeps the file name, but the file is gone, and that is what
    // brings up its no-picture state.
    QCOMPARE(picture->BrxPicFile(), temp);
    QVERIFY(!QFile::exists(temp));
    QVERIFY(noPictureShown(picture));
}

// ---- layout ---------------------------------------------------------------------------------

void TestFrmTianJiaPictures::placesOfTheQuestionArea()
{
    Editor e;
    auto* picture = e.control<VokPicGif>(QStringLiteral("VokPicGif1"));
    QCOMPARE(picture->BrxWidth(), 280);
    QCOMPARE(picture->BrxHeight(), 210);
    // The size in twips is 15 times the control's own: 280 x 15 = 4200 and 210 x 15 = 3150.
    QCOMPARE(ui::twipsGeometry(picture), QRect(11040, 660, 4200, 3150));
    QCOMPARE(ui::twipsGeometry(e.rich(1)).width(), 10860);

    e.goTo(QStringLiteral("3"));   // true/false
    for (const char* letter : {"LabA", "LabB"})
        QCOMPARE(ui::twipsGeometry(e.control(QString::fromUtf8(letter))).y(), 6740);
    QVERIFY(e.control(QStringLiteral("LabC"))->isHidden());
    QVERIFY(e.rich(4)->isHidden());
    // Without the picture's column the text box is wider by exactly the picture: 10860 + 4200 =
    // 15060. It ends at 1200 + 5040 = 6240, 500 twips above the two answer labels.
    QCOMPARE(ui::twipsGeometry(e.rich(1)), QRect(120, 1200, 15060, 5040));
}

void TestFrmTianJiaPictures::pictureKeys()
{
    Editor e;
    auto* picture = e.control<VokPicGif>(QStringLiteral("VokPicGif1"));
    QTest::keyClick(e.window(), Qt::Key_F12);
    QCOMPARE(picture->Gfd(), int(VokPicGif::Big));
    QCOMPARE(ui::twipsGeometry(picture).topLeft(), QPoint(0, 0));
    // Escape is used up by shrinking the picture; the window must stay open.
    QTest::keyClick(e.window(), Qt::Key_Escape);
    QCOMPARE(picture->Gfd(), int(VokPicGif::Small));
    QCOMPARE(ui::twipsGeometry(picture).topLeft(), QPoint(11040, 660));
    QVERIFY(e.window()->isVisible());

    e.goTo(QStringLiteral("4"));   // the explanation picture
    auto* explanation = e.control<VokPicGif>(QStringLiteral("VokPicGif2"));
    // F11 enlarges the explanation's picture without opening its panel. The size keeps the 4:3
    // shape: 10260 x 3 / 4 = 7695.
    QTest::keyClick(e.window(), Qt::Key_F11);
    QCOMPARE(explanation->Gfd(), int(VokPicGif::Big));
    QCOMPARE(ui::twipsGeometry(explanation), QRect(0, 600, 10260, 7695));
    QVERIFY(e.control(QStringLiteral("FrameDaAn"))->isHidden());
}

void TestFrmTianJiaPictures::explanationPanel()
{
    Editor e;
    e.click(QStringLiteral("cmdNext"));   // no question picture
    auto* panel = e.control<QFrame>(QStringLiteral("FrameDaAn"));
    QPushButton* show = e.button(QStringLiteral("CommXianShi"));
    e.click(show);
    QVERIFY(!panel->isHidden());
    QCOMPARE(show->text(), QStringLiteral("隐藏解答"));
    QCOMPARE(ui::twipsGeometry(panel), QRect(4860, 600, 10245, 9645));
    QTest::keyClick(e.window(), Qt::Key_Escape);
    QVERIFY(panel->isHidden());
    QCOMPARE(show->text(), QStringLiteral("显示解答"));

    // The other ways to close the panel, one after another: the same button again, the
    // CommTarnCang button, and moving to another question. The caption has to change back with the
    // panel, or the button would offer to hide what is already hidden.
    e.click(show);
    e.click(show);
    QVERIFY(panel->isHidden());
    e.click(show);
    e.click(QStringLiteral("CommTarnCang"));
    QVERIFY(panel->isHidden());
    e.click(show);
    e.click(QStringLiteral("cmdNext"));
    QVERIFY(panel->isHidden());
    QCOMPARE(show->text(), QStringLiteral("显示解答"));
}

void TestFrmTianJiaPictures::showingTheExplanationShrinksThePicture()
{
    Editor e;
    auto* picture = e.control<VokPicGif>(QStringLiteral("VokPicGif1"));
    QTest::keyClick(e.window(), Qt::Key_F12);
    QCOMPARE(picture->Gfd(), int(VokPicGif::Big));
    // Opening the panel returns the enlarged question picture to its small size and place, as
    // Escape does in pictureKeys().
    e.click(QStringLiteral("CommXianShi"));
    QCOMPARE(picture->Gfd(), int(VokPicGif::Small));
    QCOMPARE(ui::twipsGeometry(picture).topLeft(), QPoint(11040, 660));
    QVERIFY(!e.control(QStringLiteral("FrameDaAn"))->isHidden());
}

void TestFrmTianJiaPictures::backgroundClickShrinksThePictures_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("the window's background") << "window";
    QTest::newRow("the button strip") << "picButtons";
}

void TestFrmTianJiaPictures::backgroundClickShrinksThePictures()
{
    // Both pictures back to their small size, and the focus on the question.
    QFETCH(QString, where);
    // E1-1 gets an explanation picture before the window opens, so that there are two pictures to
    // enlarge and shrink.
    local().execute(QStringLiteral("UPDATE 总题库 SET 图片2 = 'png', 位图2 = ? WHERE 发表号 = 'E1-1'"),
                    {imageBytes("PNG")});
    Editor e;
    e.window()->activateWindow();
    // A widget reports focus only in an active window, so the focus check further down depends on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(e.window()));
    auto* question = e.control<VokPicGif>(QStringLiteral("VokPicGif1"));
    auto* explanation = e.control<VokPicGif>(QStringLiteral("VokPicGif2"));
    QTest::keyClick(e.window(), Qt::Key_F12);
    QTest::keyClick(e.window(), Qt::Key_F11);   // the panel stays closed
    QCOMPARE(question->Gfd(), int(VokPicGif::Big));
    QCOMPARE(explanation->Gfd(), int(VokPicGif::Big));
    // Puts the focus elsewhere first; if the question text has it afterwards, the click moved it
    // there.
    e.field(6)->setFocus();

    if (where == u"window") {
        QPoint bare;
        // Searches upwards from the bottom edge in steps of 4 pixels for a spot no child covers. A
        // null point means "not found yet", which works because x starts at 2 and y stays above 0,
        // so a found point can't be (0, 0).
        for (int y = e.window()->height() - 2; y > 0 && bare.isNull(); y -= 4) {
            for (int x = 2; x < e.window()->width() && bare.isNull(); x += 4) {
                if (!e.window()->childAt(QPoint(x, y)))
                    bare = QPoint(x, y);
            }
        }
        QVERIFY(!bare.isNull());
        QTest::mouseClick(e.window(), Qt::LeftButton, {}, bare);
    } else {
        auto* strip = e.control(where);
        QPoint bare(2, 2);
        // Makes sure the spot belongs to the strip itself and not to one of its buttons.
        QVERIFY(!strip->childAt(bare));
        QTest::mouseClick(strip, Qt::LeftButton, {}, bare);
    }
    QCOMPARE(question->Gfd(), int(VokPicGif::Small));
    QCOMPARE(explanation->Gfd(), int(VokPicGif::Small));
    QCOMPARE(ui::twipsGeometry(question).topLeft(), QPoint(11040, 660));
    QVERIFY(e.rich(1)->hasFocus());

    // A click on a control is the control's own.
    QTest::keyClick(e.window(), Qt::Key_F12);
    e.click(e.field(6));
    QCOMPARE(question->Gfd(), int(VokPicGif::Big));
}

void TestFrmTianJiaPictures::checkPicReservesRoom()
{
    EditQuestionId = QStringLiteral("E1-2");
    Editor e;
    auto* check = e.control<QCheckBox>(QStringLiteral("CheckPic"));
    QVERIFY(!check->isChecked());
    QCOMPARE(check->text(), QStringLiteral("不用图片"));
    QVERIFY(e.control(QStringLiteral("FrameTu1"))->isHidden());
    QCOMPARE(ui::twipsGeometry(e.rich(1)).width(), 15060);
    e.click(check);
    QCOMPARE(check->text(), QStringLiteral("插入图片"));
    QVERIFY(!e.control(QStringLiteral("FrameTu1"))->isHidden());
    // Ticking the box takes the picture's 4200 twips from the text: 15060 - 4200 = 10860. The
    // frame appears, but the picture control stays hidden while there is no picture.
    QCOMPARE(ui::twipsGeometry(e.rich(1)).width(), 10860);
    QVERIFY(e.control(QStringLiteral("VokPicGif1"))->isHidden());
}

void TestFrmTianJiaPictures::nothingWhileEditing()
{
    Editor e;
    e.click(QStringLiteral("cmdEdit"));
    QVERIFY(!e.button(QStringLiteral("ComUpLoad1"))->isEnabled());
    QVERIFY(!e.button(QStringLiteral("ComUpLoad2"))->isEnabled());
    // This question has a picture that F12 enlarges while browsing, so a small size here shows
    // that the key is ignored during editing.
    auto* picture = e.control<VokPicGif>(QStringLiteral("VokPicGif1"));
    QTest::keyClick(e.window(), Qt::Key_F12);
    QCOMPARE(picture->Gfd(), int(VokPicGif::Small));
    e.click(QStringLiteral("cmdCancel"));
    QVERIFY(e.button(QStringLiteral("ComUpLoad1"))->isEnabled());
}

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFrmTianJiaPictures)
#include "tst_frmtianjiapictures.moc"
