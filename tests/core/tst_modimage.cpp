// Question pictures kept in the local bank: the file limits, storing,
// clearing and extracting.
#include "BankRows.h"
#include "SharedState.h"
#include "platform/ui/MessageRecorder.h"
#include "core/VokGeShi.h"
#include "core/VokModImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace testrows;

// Runs the question picture functions against a throwaway bank whose only row is q1, with both
// type words set and neither picture stored. A test writes an input file with makeFile, calls a
// store, clear or extract function, then reads the columns through stored, which uses plain SQL so
// that the functions are not checked by each other. A MessageRecorder collects the messages that
// refusals raise. Qt calls init and cleanup around each data row, so rows never see each other's
// pictures.
class ModImageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fileLimits_data();
    void fileLimits();
    void missingFileIsSilent();
    void streamReleasedOnlyWhenReadingFails();
    void storeAndExtractRoundTrip_data();
    void storeAndExtractRoundTrip();
    void storeWithoutRow();
    void refusedFileLeavesRowAlone();
    void clearing_data();
    void clearing();
    void extractWithoutRowOrPicture();
    void extractToUnwritableTarget();

private:
    QString makeFile(const QString& name, qint64 size, char fill = 'x');
    QByteArray stored(const QString& id, const char* column);

    // Declared first, so it is destroyed last should the members be released without cleanup, the
    // same place it has there.
    std::unique_ptr<SharedStateGuard> m_state;
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<QTemporaryDir> m_files;
};

// The guard is created before the user is reset and the bank is set up, so that it spans every
// change a test makes. q1 has to be added last, since it needs the fresh bank. Tests count on its
// pictures being NULL and its type words being jpg and png.
void ModImageTest::init()
{
    m_state = std::make_unique<SharedStateGuard>();
    ResetCurrentUser();
    m_folder = useFreshBank();
    BRX_REQUIRE_BANK(m_folder);
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
    addQuestion(QStringLiteral("q1"), {{"图片", "jpg"}, {"图片2", "png"}});
}

// The guard goes last, after the bank folder, the scratch files and the pooled connections,
// mirroring its place at the head of init.
void ModImageTest::cleanup()
{
    m_folder.reset();
    m_files.reset();
    db::clearPool();
    m_state.reset();
}

// Returns the full path, or an empty string if the file cannot be opened for writing. The QFile
// closes on return, so the bytes are on disk before a caller reads them.
QString ModImageTest::makeFile(const QString& name, qint64 size, char fill)
{
    const QString path = m_files->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QByteArray data(size, fill);
    // Offsets 0, 997 and 1994 get the values 0, 244 and 237. Any file that is not empty therefore
    // starts with a zero byte, which would also expose a copy that stops at one, as text handling
    // does. Size 0 skips the loop.
    for (qint64 i = 0; i < size; i += 997)
        data[i] = char(i % 251);   // not one repeated byte, so a shifted copy shows
    f.write(data);
    return path;
}

// SQL cannot bind a column name, so the column is spliced into the statement while the identifier
// is bound. NULL comes back as the marker text <null>, which keeps it apart from a stored but
// empty picture.
QByteArray ModImageTest::stored(const QString& id, const char* column)
{
    const QVariant v = scalar(QStringLiteral("SELECT ") + QString::fromUtf8(column)
                                  + QStringLiteral(" FROM 总题库 WHERE 发表号 = ?"),
                              {id});
    return v.isValid() ? v.toByteArray() : QByteArray("<null>");
}

// Both limits are inclusive: 10 bytes and MaxPictureFileBytes pass, 9 bytes and one byte more than
// the maximum do not. The sizes need the qint64 type because a data value must match its column's
// type exactly. The messages start with a blank because the file path stands before them.
void ModImageTest::fileLimits_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::newRow("0 bytes") << qint64(0) << false << " 此文件太小了，可能无数据，已限制使用此文件！";
    QTest::newRow("9 bytes") << qint64(9) << false << " 此文件太小了，可能无数据，已限制使用此文件！";
    QTest::newRow("10 bytes") << qint64(10) << true << "";
    QTest::newRow("the limit") << MaxPictureFileBytes << true << "";
    QTest::newRow("one byte over") << MaxPictureFileBytes + 1 << false << " 此文件大于20M，已限制使用此文件！";
}

void ModImageTest::fileLimits()
{
    QFETCH(qint64, size);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    const QString path = makeFile(QStringLiteral("pic.jpg"), size);
    ui::MessageRecorder messages;

    // A recognisable old value shows that a refusal leaves the caller's array untouched instead of
    // emptying it.
    QByteArray bytes("old");
    QCOMPARE(ReadFileBytes(path, bytes), accepted);
    QCOMPARE(StoreQuestionPictureBytes(QStringLiteral("q1"), path, 1), accepted);
    // The stream variant writes picture 2, so each variant's result can be read from a column of
    // its own.
    QCOMPARE(StoreQuestionPictureStream(QStringLiteral("q1"), path, 2), accepted);
    if (accepted) {
        QCOMPARE(bytes.size(), size);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(stored(QStringLiteral("q1"), "位图").size(), size);
        QCOMPARE(stored(QStringLiteral("q1"), "位图2").size(), size);
    } else {
        QCOMPARE(bytes, QByteArray("old"));
        // One message for each of the three calls above, so none of them refuses silently or
        // reports twice.
        QCOMPARE(messages.count(), 3);
        for (const ui::RecordedMessage& m : messages.messages()) {
            QCOMPARE(m.request.text, path + message);
            QCOMPARE(m.request.title, QStringLiteral("限制使用："));
            QCOMPARE(m.request.buttons, ui::Buttons::Ok);
        }
        QCOMPARE(stored(QStringLiteral("q1"), "位图"), QByteArray("<null>"));
        QCOMPARE(stored(QStringLiteral("q1"), "位图2"), QByteArray("<null>"));
    }
}

// A missing file is refused like one of the wrong size, but without a message. All four entry
// points must agree on this, and the row must stay without a picture.
void ModImageTest::missingFileIsSilent()
{
    ui::MessageRecorder messages;
    QByteArray bytes;
    const QString path = m_files->filePath(QStringLiteral("none.gif"));
    QVERIFY(!ReadFileBytes(path, bytes));
    std::unique_ptr<QBuffer> stream = std::make_unique<QBuffer>();
    QVERIFY(!LoadFileIntoStream(path, stream));
    QVERIFY(!StoreQuestionPictureBytes(QStringLiteral("q1"), path, 1));
    QVERIFY(!StoreQuestionPictureStream(QStringLiteral("q1"), m_files->path(), 2));   // a folder is no file
    QCOMPARE(messages.count(), 0);
    QCOMPARE(stored(QStringLiteral("q1"), "位图"), QByteArray("<null>"));
}

// One stream goes through three outcomes in turn: refused for its size, loaded, and failed while
// opening. Only the last may reset the caller's pointer, so callers must check it before using the
// stream after a failure.
void ModImageTest::streamReleasedOnlyWhenReadingFails()
{
    ui::MessageRecorder messages;
    std::unique_ptr<QBuffer> stream = std::make_unique<QBuffer>();
    // Kept only to compare identity; the unique_ptr still owns the buffer.
    QBuffer* const original = stream.get();

    QVERIFY(!LoadFileIntoStream(makeFile(QStringLiteral("tiny"), 3), stream));
    QCOMPARE(stream.get(), original);   // a size refusal leaves it as it was

    QVERIFY(LoadFileIntoStream(makeFile(QStringLiteral("ok"), 100), stream));
    // The loaded stream is handed over open and at position 0, so a reader gets all 100 bytes
    // without seeking first.
    QVERIFY(stream->isOpen());
    QCOMPARE(stream->size(), qint64(100));
    QCOMPARE(stream->pos(), qint64(0));

    const QString unreadable = makeFile(QStringLiteral("locked"), 100);
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    QFile probe(unreadable);
    // Removing the permissions does not stop an administrator, nor reading on Windows. The failing
    // open cannot be produced there, so the rest is skipped; the checks above have already run.
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("running with rights that read any file");
    QVERIFY(!LoadFileIntoStream(unreadable, stream));
    QVERIFY(!stream);
}

// Only 2 selects the second picture; any other number tried here, 0 and 5 included, means the
// first.
void ModImageTest::storeAndExtractRoundTrip_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("useStream");
    QTest::addColumn<QString>("column");
    QTest::newRow("bytes, 1") << 1 << false << "位图";
    QTest::newRow("bytes, 0 is picture 1") << 0 << false << "位图";
    QTest::newRow("bytes, 5 is picture 1") << 5 << false << "位图";
    QTest::newRow("bytes, 2") << 2 << false << "位图2";
    QTest::newRow("stream, 2") << 2 << true << "位图2";
    QTest::newRow("stream, 1") << 1 << true << "位图";
}

void ModImageTest::storeAndExtractRoundTrip()
{
    QFETCH(int, which);
    QFETCH(bool, useStream);
    QFETCH(QString, column);
    const QString path = makeFile(QStringLiteral("in.png"), 51200, 'p');
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray original = in.readAll();

    // The same number is used for storing and extracting, so the fallback is tested in both
    // directions: with 5, reading picture 2 would find NULL and fail.
    const auto w = qint16(which);
    QVERIFY(useStream ? StoreQuestionPictureStream(QStringLiteral("q1"), path, w)
                      : StoreQuestionPictureBytes(QStringLiteral("q1"), path, w));
    QCOMPARE(stored(QStringLiteral("q1"), column.toUtf8().constData()), original);
    const QString other = column == QStringLiteral("位图") ? QStringLiteral("位图2") : QStringLiteral("位图");
    // The other column must still be NULL, which catches a write that reaches both pictures.
    QCOMPARE(stored(QStringLiteral("q1"), other.toUtf8().constData()), QByteArray("<null>"));

    // The type word names the file the windows show.
    const QString type = scalar(QStringLiteral("SELECT ") + (w == 2 ? QStringLiteral("图片2") : QStringLiteral("图片"))
                                + QStringLiteral(" FROM 总题库 WHERE 发表号 = 'q1'"))
                             .toString();
    const QString target = TempPictureFile(w == 2 ? TempPicBase2 : TempPicBase1, type);
    QVERIFY(!target.isEmpty());
    QVERIFY(ExtractQuestionPicture(QStringLiteral("q1"), target, w));
    QFile out(target);
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), original);
    // The type words are never written here.
    QCOMPARE(scalar(QStringLiteral("SELECT 图片 || '/' || 图片2 FROM 总题库")).toString(), QStringLiteral("jpg/png"));
}

// The row is looked for before the file. An oversized file would otherwise raise the size message
// and a missing one none at all, yet both calls must give the message about the missing record.
void ModImageTest::storeWithoutRow()
{
    ui::MessageRecorder messages;
    const QString tooBig = makeFile(QStringLiteral("big"), MaxPictureFileBytes + 1);
    QVERIFY(!StoreQuestionPictureBytes(QStringLiteral("nope"), tooBig, 1));
    QVERIFY(!StoreQuestionPictureStream(QStringLiteral("nope"), m_files->filePath(QStringLiteral("missing")), 2));
    QCOMPARE(messages.count(), 2);
    for (const ui::RecordedMessage& m : messages.messages()) {
        QCOMPARE(m.request.text,
                 QStringLiteral("数据库中没有 [nope] 当前ID记录？必须先添加并保存记录，之后再保存图片数据！"));
        QCOMPARE(m.request.title, QString());   // the program's title
    }
}

// Neither kind of refusal, too large or missing, may clear or replace a picture stored earlier.
// The recorder takes the size message that the first refusal raises.
void ModImageTest::refusedFileLeavesRowAlone()
{
    ui::MessageRecorder messages;
    QVERIFY(StoreQuestionPictureBytes(QStringLiteral("q1"), makeFile(QStringLiteral("a"), 100, 'a'), 1));
    const QByteArray before = stored(QStringLiteral("q1"), "位图");
    QVERIFY(!StoreQuestionPictureBytes(QStringLiteral("q1"), makeFile(QStringLiteral("b"), MaxPictureFileBytes + 1), 1));
    QVERIFY(!StoreQuestionPictureBytes(QStringLiteral("q1"), m_files->filePath(QStringLiteral("gone")), 1));
    QCOMPARE(stored(QStringLiteral("q1"), "位图"), before);
}

// Clearing reads its number more strictly than storing: 3 means both pictures, while 0 and 4 clear
// nothing and return false instead of falling back to picture 1.
void ModImageTest::clearing_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("firstKept");
    QTest::addColumn<bool>("secondKept");
    QTest::newRow("1") << 1 << true << false << true;
    QTest::newRow("2") << 2 << true << true << false;
    QTest::newRow("3") << 3 << true << false << false;
    QTest::newRow("0") << 0 << false << true << true;
    QTest::newRow("4") << 4 << false << true << true;
}

void ModImageTest::clearing()
{
    QFETCH(int, which);
    const QString path = makeFile(QStringLiteral("c"), 64);
    QVERIFY(StoreQuestionPictureBytes(QStringLiteral("q1"), path, 1));
    QVERIFY(StoreQuestionPictureBytes(QStringLiteral("q1"), path, 2));

    // QTEST takes the expected value straight from the named data column, so these three are not
    // fetched above.
    QTEST(ClearQuestionPictures(QStringLiteral("q1"), qint16(which)), "result");
    // A cleared picture reads back as <null>, 6 bytes long, so comparing with 64 tells kept from
    // cleared.
    QTEST(stored(QStringLiteral("q1"), "位图").size() == 64, "firstKept");
    QTEST(stored(QStringLiteral("q1"), "位图2").size() == 64, "secondKept");
    QCOMPARE(scalar(QStringLiteral("SELECT 图片 || '/' || 图片2 FROM 总题库")).toString(), QStringLiteral("jpg/png"));
    // A valid number is not enough: without a matching row the result is false.
    QVERIFY(!ClearQuestionPictures(QStringLiteral("no-row"), 3));
}

void ModImageTest::extractWithoutRowOrPicture()
{
    const QString target = TempPictureFile(TempPicBase1, QStringLiteral("jpg"));
    // The target's name is the same on each run, so a leftover file would spoil the check that
    // none appears.
    QFile::remove(target);

    // No row, no file: false, and no file appears.
    QVERIFY(!ExtractQuestionPicture(QStringLiteral("nope"), target, 1));
    QVERIFY(!QFile::exists(target));

    // No picture stored: false, an existing file stays as it was.
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    QVERIFY(!ExtractQuestionPicture(QStringLiteral("q1"), target, 1));
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("previous"));
    // Closed before the next extraction deletes the file, since Windows refuses to delete a file
    // that is open.
    kept.close();

    // No row: an existing file is deleted.
    QVERIFY(!ExtractQuestionPicture(QStringLiteral("nope"), target, 1));
    QVERIFY(!QFile::exists(target));
}

// The picture is stored first, so that both extractions can fail only because of the target.
void ModImageTest::extractToUnwritableTarget()
{
    QVERIFY(StoreQuestionPictureBytes(QStringLiteral("q1"), makeFile(QStringLiteral("e"), 50), 1));
    QVERIFY(!ExtractQuestionPicture(QStringLiteral("q1"), m_files->filePath(QStringLiteral("no/such/folder/x.jpg")), 1));
    // A folder in the target's place stays, and nothing is left beside it.
    const QString folder = m_files->filePath(QStringLiteral("taken.jpg"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(!ExtractQuestionPicture(QStringLiteral("q1"), folder, 1));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(!QFile::exists(folder + QStringLiteral(".part")));
    // A type word that is no picture type names no file at all.
    QCOMPARE(TempPictureFile(TempPicBase1, QStringLiteral("/../../x")), QString());
}

// Needs no display, as only a core application is created. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ModImageTest)
#include "tst_modimage.moc"
