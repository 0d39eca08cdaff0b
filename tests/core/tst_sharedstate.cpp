// The shared records' resets, the default points, identifiers, picture type
// words, the program version number, and the test fixture that keeps the
// shared state.
#include "SharedState.h"
#include "platform/ui/Clock.h"
#include "platform/ui/NetworkState.h"
#include "core/VokMyNet.h"
#include "platform/ui/WebOpener.h"
#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "brx_settings.h"
#include "display/ScreenLayout.h"
#include "display/VokSetWeiZhi.h"

#include <QtTest>

// The tests write the program's global records directly and there is no init() to reset them, so
// each test sets what it depends on. Most first store values unlike the expected ones, so that a
// reset that skips a field is noticed.
class SharedStateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resetCurrentUser();
    void clearStagedUser();
    void clearCurrentPaperAndExaminee();
    void typePoints();
    void identifiers_data();
    void identifiers();
    void identifiersOfOneSpan();
    void hourLetters();
    void pictureTypeWords_data();
    void pictureTypeWords();
    void programVersion_data();
    void programVersion();
    void adminAccounts();
    void webPagesOnly();
    void networkState();
    void guardPutsEveryGroupBack();
};

// The reset gives a usable local user, not an empty record: level 1, the default password from the
// settings and a fixed join date in 2010. Only the login date is EmptyDate().
void SharedStateTest::resetCurrentUser()
{
    CurrentUser.用户号 = QStringLiteral("someone");
    CurrentUser.信誉度 = 9;
    CurrentUser.试卷号 = QStringLiteral("x");
    ResetCurrentUser();
    QCOMPARE(CurrentUser.用户号, QStringLiteral("单机用户"));
    QCOMPARE(CurrentUser.密码, QString::fromUtf8(brx::settings::DefaultUserPassword));
    QCOMPARE(int(CurrentUser.信誉度), 1);
    QCOMPARE(CurrentUser.考题数, 120);
    QCOMPARE(CurrentUser.考试分钟, 60);
    QCOMPARE(int(CurrentUser.背景色), 0);
    QCOMPARE(CurrentUser.试卷号, QString());
    QCOMPARE(CurrentUser.加入日期, QDateTime(QDate(2010, 1, 1), QTime(0, 0)));
    QCOMPARE(CurrentUser.登录日期, EmptyDate());
}

// Unlike ResetCurrentUser() this leaves no user: the number is empty, the level 0 and the join
// date EmptyDate(). The 120 questions and 60 minutes are the same in both.
void SharedStateTest::clearStagedUser()
{
    StagedUser.信誉度 = 5;
    StagedUser.用户号 = QStringLiteral("abc");
    ClearStagedUser();
    QCOMPARE(int(StagedUser.信誉度), 0);
    QCOMPARE(StagedUser.用户号, QString());
    QCOMPARE(StagedUser.考题数, 120);
    QCOMPARE(StagedUser.考试分钟, 60);
    QCOMPARE(StagedUser.加入日期, EmptyDate());
}

// The examinee's minutes go to 0 here, not to the 60 that a reset user gets.
void SharedStateTest::clearCurrentPaperAndExaminee()
{
    CurrentPaper.编号 = QStringLiteral("p1");
    CurrentPaper.总题数 = 7;
    ClearCurrentPaper();
    QVERIFY(CurrentPaper.编号.isEmpty() && CurrentPaper.名称.isEmpty());
    QCOMPARE(CurrentPaper.总题数, 0);
    QCOMPARE(CurrentPaper.新建日期, EmptyDate());
    QCOMPARE(CurrentPaper.修改日期, EmptyDate());
    QCOMPARE(CurrentPaper.审核日期, EmptyDate());

    CurrentExaminee.LoggedIn = true;
    CurrentExaminee.考试分钟 = 90;
    ClearCurrentExaminee();
    QVERIFY(!CurrentExaminee.LoggedIn);
    QCOMPARE(CurrentExaminee.考试分钟, 0);
    QCOMPARE(CurrentExaminee.有效日, EmptyDate());
}

void SharedStateTest::typePoints()
{
    // No type is worth -1, so an entry that InitTypePoints() left out would show.
    TypePoints.fill(-1);
    InitTypePoints();
    // The checks sit at the edges of the bands: type 0 gives 0.5, types 1 and 7 give 1, types 8
    // and 14 give 2, and type 15 gives 5.
    QCOMPARE(TypePoints[0], 0.5f);
    QCOMPARE(TypePoints[1], 1.0f);
    QCOMPARE(TypePoints[7], 1.0f);
    QCOMPARE(TypePoints[8], 2.0f);
    QCOMPARE(TypePoints[14], 2.0f);
    QCOMPARE(TypePoints[15], 5.0f);
}

// A paper number is the prefix, the date, the hour and the minute. A question number has a letter
// for the hour and ends in the minute and the tens digit of the seconds: 14:05:37 gives P, 05 and
// 3, so P053.
void SharedStateTest::identifiers_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("paperNo");
    QTest::addColumn<QString>("questionNo");
    QTest::newRow("afternoon") << "abc" << QDateTime(QDate(2014, 1, 28), QTime(14, 5, 37)) << "abc201401281405"
                               << "abc20140128P053";
    QTest::newRow("midnight") << "u" << QDateTime(QDate(2024, 3, 1), QTime(0, 0, 9)) << "u202403010000"
                              << "u20240301A000";
    // Hour 13 is N, the last letter before the skipped O; the afternoon row has the P that
    // follows. The seconds are cut, not rounded, so 59 gives 5.
    QTest::newRow("13:59:59") << "u" << QDateTime(QDate(2024, 3, 1), QTime(13, 59, 59)) << "u202403011359"
                              << "u20240301N595";
    QTest::newRow("23:59:59") << "u" << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << "u202412312359"
                              << "u20241231Y595";
    QTest::newRow("single-machine user") << QStringLiteral("单机用户") << QDateTime(QDate(2024, 3, 1), QTime(10, 20, 40))
                                         << QStringLiteral("单机用户202403011020") << QStringLiteral("单机用户20240301K204");
    QTest::newRow("empty prefix") << "" << QDateTime(QDate(2024, 3, 1), QTime(10, 20, 40)) << "202403011020"
                                  << "20240301K204";
}

void SharedStateTest::identifiers()
{
    QFETCH(QString, prefix);
    QFETCH(QDateTime, at);
    QFETCH(QString, paperNo);
    QFETCH(QString, questionNo);
    QCOMPARE(NewPaperNo(prefix, at), paperNo);
    QCOMPARE(NewQuestionNo(prefix, at), questionNo);
    // Eight digits of date, one hour letter, two digits of minutes and one of seconds make the 12;
    // the prefix is neither cut nor padded.
    QCOMPARE(NewQuestionNo(prefix, at).size(), prefix.size() + 12);
}

// A question number changes every ten seconds, a paper number every minute: 10:20:30 and 10:20:39
// give the same question number, 10:20:40 the next. Within one span the same prefix yields the
// same number again.
void SharedStateTest::identifiersOfOneSpan()
{
    const QDate d(2024, 3, 1);
    QCOMPARE(NewQuestionNo("p", QDateTime(d, QTime(10, 20, 30))), NewQuestionNo("p", QDateTime(d, QTime(10, 20, 39))));
    QVERIFY(NewQuestionNo("p", QDateTime(d, QTime(10, 20, 39))) != NewQuestionNo("p", QDateTime(d, QTime(10, 20, 40))));
    QCOMPARE(NewPaperNo("p", QDateTime(d, QTime(10, 20, 0))), NewPaperNo("p", QDateTime(d, QTime(10, 20, 59))));

    // The clock-reading forms use the program's clock.
    ui::ManualClock clock(QDateTime(QDate(2014, 1, 28), QTime(14, 5, 37)));
    // Same prefix and time as the "afternoon" row, so both forms have to agree.
    QCOMPARE(NewPaperNo("abc"), QStringLiteral("abc201401281405"));
    QCOMPARE(NewQuestionNo("abc"), QStringLiteral("abc20140128P053"));
}

void SharedStateTest::hourLetters()
{
    // The 24 letters from A to Y without O, which is easily read as a zero among the digits.
    const QString expected = QStringLiteral("ABCDEFGHIJKLMNPQRSTUVWXY");
    for (int hour = 0; hour < 24; ++hour)
        QCOMPARE(HourLetter(hour), expected.at(hour));
    // Anything outside 0 to 23 gives Z, which no real hour uses.
    QCOMPARE(HourLetter(24), QChar(u'Z'));
    QCOMPARE(HourLetter(-1), QChar(u'Z'));
}

// An accepted word is appended to the base path in small letters; any other word gives an empty
// path.
void SharedStateTest::pictureTypeWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("file");
    QTest::newRow("jpg") << "jpg" << "/p/MyTempTu01.jpg";
    QTest::newRow("gif") << "gif" << "/p/MyTempTu01.gif";
    QTest::newRow("png upper case") << "PNG" << "/p/MyTempTu01.png";
    QTest::newRow("swf") << "swf" << "/p/MyTempTu01.swf";
    QTest::newRow("empty") << "" << "";
    // Starts with an accepted word, so this fails if only the beginning is compared. The rest
    // would lead out of the temporary folder.
    QTest::newRow("path escape") << "jpg/../../x" << "";
    QTest::newRow("program") << "exe" << "";
    // Being a picture format is not enough; the word has to be one of those accepted.
    QTest::newRow("bmp") << "bmp" << "";
}

void SharedStateTest::pictureTypeWords()
{
    QFETCH(QString, word);
    QFETCH(QString, file);
    QCOMPARE(TempPictureFile(QStringLiteral("/p/MyTempTu01"), word), file);
}

// The first dot stays as the decimal point and the later parts follow as digits: 1.10.5 becomes
// 1.105. Leading zeros are dropped from each part, so 2.03.04 becomes 2.34.
void SharedStateTest::programVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("number");
    QTest::newRow("7.6.0") << "7.6.0" << 7.6f;
    QTest::newRow("1.10.5") << "1.10.5" << 1.105f;
    QTest::newRow("leading zeros") << "2.03.04" << 2.34f;
}

void SharedStateTest::programVersion()
{
    QFETCH(QString, text);
    QFETCH(float, number);
    // QCOMPARE compares floats with a small tolerance, so the rounding of 1.105 does no harm.
    QCOMPARE(ProgramVersionNumber(text), number);
}

void SharedStateTest::adminAccounts()
{
    QVERIFY(IsAdminAccount(QString::fromUtf8(brx::settings::AdminAccount1)));
    QVERIFY(IsAdminAccount(QString::fromUtf8(brx::settings::AdminAccount2)));
    QVERIFY(!IsAdminAccount(QStringLiteral("单机用户")));
    // Names are compared with regard to case. This holds only while AdminAccount1 contains at
    // least one small letter.
    QVERIFY(!IsAdminAccount(QString::fromUtf8(brx::settings::AdminAccount1).toUpper()));
}

void SharedStateTest::webPagesOnly()
{
    // While the recorder exists, opened pages are noted in it and no browser starts.
    ui::WebOpenerRecorder opener;
    OpenWebPage(QStringLiteral("https://brx.example/home"));
    OpenWebPage(QStringLiteral("http://brx.example/dl?x=1"));
    // Server-supplied addresses that are not web pages are ignored.
    OpenWebPage(QStringLiteral("file:///etc/passwd"));
    // A URL parser can take the drive letter for a scheme, so it is not enough to check that some
    // scheme is present.
    OpenWebPage(QStringLiteral("C:\\Windows\\notepad.exe"));
    OpenWebPage(QStringLiteral("/usr/bin/xterm"));
    OpenWebPage(QString());
    // Of the six calls only the https and http ones get through, in the order they were made.
    QCOMPARE(opener.opened().size(), 2);
    QVERIFY(opener.opened().at(0).startsWith(QStringLiteral("https://brx.example/home")));
    QVERIFY(opener.opened().at(1).startsWith(QStringLiteral("http://brx.example/dl")));
}

void SharedStateTest::networkState()
{
    ui::NetworkStateOverride state(false);
    QVERIFY(!IsNetConnected());
    state.setConnected(true);
    QVERIFY(IsNetConnected());
    // One query for each IsNetConnected() call: the answer is asked for anew every time and not
    // remembered, and setConnected() does not count.
    QCOMPARE(state.queries(), 2);
}

// The guard takes its copy when it is constructed and puts it back at the closing brace of the
// inner block. The block changes values from several groups of globals, and the checks after it
// look for the old ones.
void SharedStateTest::guardPutsEveryGroupBack()
{
    // Gives CurrentUser a known name, which the first check after the block expects.
    ResetCurrentUser();
    const QStringList names = LeiBieList.Names;
    const QString paths = AppFolder;
    const int width = StudyLayout.RichTextBox1.Width;
    const int code = LayoutCode;
    const int seconds = AnswerShowSeconds;
    {
        SharedStateGuard guard;
        CurrentUser.用户号 = QStringLiteral("changed");
        LeiBieList.Names << QStringLiteral("x");
        RemoteMode = !RemoteMode;
        AppFolder = QStringLiteral("/elsewhere/");
        StudySqlValues = {1, 2};
        EditPaperId = QStringLiteral("P9");
        StudyLayout.RichTextBox1.Width = width + 1;
        // The cast keeps the sum within the type: 255 would wrap to 0, which is still a different
        // value.
        LayoutCode = std::uint8_t(code + 1);
        AnswerShowSeconds = seconds + 1;
    }
    QCOMPARE(CurrentUser.用户号, QStringLiteral("单机用户"));
    QCOMPARE(LeiBieList.Names, names);
    // This and the two isEmpty() checks compare with fixed values, not saved ones, so they rely on
    // RemoteMode being false and both texts and values being empty when the test starts.
    QVERIFY(!RemoteMode);
    QCOMPARE(AppFolder, paths);
    QVERIFY(StudySqlValues.isEmpty());
    QVERIFY(EditPaperId.isEmpty());
    QCOMPARE(StudyLayout.RichTextBox1.Width, width);
    QCOMPARE(int(LayoutCode), code);
    QCOMPARE(AnswerShowSeconds, seconds);
}

// QCoreApplication is enough here: the clock, network state and web opener are replaced by test
// objects where they are needed, and no window is shown.
QTEST_GUILESS_MAIN(SharedStateTest)
#include "tst_sharedstate.moc"
