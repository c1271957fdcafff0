// The maket header window against a real database: storing, editing and replacing objmodel rows,
// and the window's own OK and refusal.

#include "button.h"
#include "database.h"
#include "digit.h"
#include "feditmodelparams.h"
#include "modelheader.h"
#include "utilities.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace geometry;

// These declarations, together with the registration in initTestCase, let QSignalSpy hold a
// ModelHeader argument and let value<geometry::ModelHeader>() extract it.
Q_DECLARE_METATYPE(geometry::ModelHeader)
Q_DECLARE_METATYPE(geometry::HeaderPurpose)

class BoardModelStoreTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Recreated for every test in init so each test starts with an empty objmodel table.
    std::unique_ptr<db::Database> m_db;
    // Every message text and title that goes through the replaced message handler is recorded here
    // in order.
    QStringList m_messages, m_titles;
    // The answer the replaced message handler returns, standing in for the user's choice in any
    // dialog.
    short m_answer = app::ResultSecond;

    // Counts every header row; the per-test checks use it to prove that a call did or did not add
    // or delete rows.
    int rows() { return int(app::NzL(m_db->scalar(QStringLiteral("select count(*) from objmodel")))); }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<geometry::ModelHeader>();
        qRegisterMetaType<geometry::HeaderPurpose>();
        app::setDecimalSep(QLatin1Char(','));
        // Replaces interactive message boxes so that refusals can be checked as recorded text and
        // title without blocking.
        app::setMessageHandler([this](const QString &text, short, short, const QString &title) {
            m_messages << text;
            m_titles << title;
            return m_answer;
        });
    }
    void init()
    {
        // The old connection is closed before the file is deleted, and only then is a new database
        // created at the same path.
        m_db.reset();
        QFile::remove(m_dir.filePath("t.db"));
        m_db = db::Database::create(m_dir.filePath("t.db"));
        m_messages.clear();
        m_titles.clear();
    }

    void storeNewThenEdit()
    {
        ModelHeader h;
        h.Name = QStringLiteral("Шкаф");
        h.PlaceHeight = 850;
        h.dLeft = 5;
        // With an empty table the first store assigns Nr 1 and writes it back into h.
        QCOMPARE(StoreModelHeader(*m_db, h), qint64(1)); // empty table: 1
        QCOMPARE(h.Nr, qint64(1));
        h.dBack = 30;
        // Because h now has an Nr, storing again updates that row instead of inserting one, so
        // there is still a single row.
        QCOMPARE(StoreModelHeader(*m_db, h), qint64(1));
        QCOMPARE(rows(), 1);
        ModelHeader back;
        QVERIFY(LoadModelHeader(*m_db, 1, back));
        QCOMPARE(back.Name, h.Name);
        QCOMPARE(back.PlaceHeight, 850.0);
        QCOMPARE(back.dBack, 30);
        // An ordinary header is stored with Type 1; compare the value 2 used for the XModel
        // purpose below.
        QCOMPARE(back.Type, 1);
        QVERIFY(!m_db->scalar(QStringLiteral("select dtchange from objmodel where Nr = 1")).isNull());
        // The third argument forces a new row even though h has an Nr, which gives Nr 2.
        QCOMPARE(StoreModelHeader(*m_db, h, true), qint64(2));
        QVERIFY(!LoadModelHeader(*m_db, 99, back));
    }

    void nameWithQuotesIsStoredAsText()
    {
        ModelHeader h;
        // Quotes and SQL text inside the name must come back exactly as they were stored.
        h.Name = QStringLiteral("Шкаф'); drop table objmodel; --");
        StoreModelHeader(*m_db, h);
        ModelHeader back;
        QVERIFY(LoadModelHeader(*m_db, h.Nr, back));
        QCOMPARE(back.Name, h.Name);
    }

    void sameNameIsFoundIgnoringCaseAndLeadingBlanks()
    {
        ModelHeader h;
        h.Name = QStringLiteral("Пенал Верхний");
        StoreModelHeader(*m_db, h);
        // The name lookup ignores case and leading blanks, the third argument leaves out that Nr
        // so a row does not match itself, and a mere prefix does not match.
        QCOMPARE(FindModelByName(*m_db, QStringLiteral("  пенал верхний")), h.Nr);
        QCOMPARE(FindModelByName(*m_db, QStringLiteral("пенал верхний"), h.Nr), qint64(0));
        QCOMPARE(FindModelByName(*m_db, QStringLiteral("пенал")), qint64(0));
    }

    // A header row added for a maket whose parts failed is taken back; only that row goes.
    void addedHeaderIsDiscarded()
    {
        ModelHeader kept, added;
        kept.Name = QStringLiteral("Тумба");
        added.Name = QStringLiteral("Пенал");
        StoreModelHeader(*m_db, kept);
        StoreModelHeader(*m_db, added);
        // With a null database both helpers return false and touch nothing: the row count stays 2
        // and back.Nr stays 0.
        QVERIFY(!DiscardAddedModelHeader(nullptr, added.Nr)); // no database open
        ModelHeader back;
        QVERIFY(!LoadModelHeaderIfOpen(nullptr, kept.Nr, back));
        QCOMPARE(back.Nr, qint64(0));
        QCOMPARE(rows(), 2);
        // Only the row with the given Nr is deleted; the other header still loads.
        QVERIFY(DiscardAddedModelHeader(m_db.get(), added.Nr));
        QVERIFY(LoadModelHeaderIfOpen(m_db.get(), kept.Nr, back));
        QCOMPARE(back.Name, kept.Name);
        QVERIFY(!LoadModelHeaderIfOpen(m_db.get(), added.Nr, back));
        QCOMPARE(rows(), 1);
    }

    void acceptPurposes()
    {
        ModelHeader first;
        first.Name = QStringLiteral("Тумба");
        StoreModelHeader(*m_db, first);

        // saving a new maket under a taken name: declined keeps everything, confirmed replaces
        ModelHeader h;
        // The leading blank and lower case still match the stored "Тумба"; the callback decides
        // whether that match is replaced.
        HeaderFields f{QStringLiteral(" тумба"), "85", "", "", "", 1};
        // When the callback refuses, nothing is stored and h keeps Nr 0.
        QCOMPARE(AcceptHeader(f, h, HeaderPurpose::Save, m_db.get(), [](qint64) { return false; }).outcome,
                 HeaderOutcome::Declined);
        QCOMPARE(h.Nr, qint64(0));
        QCOMPARE(rows(), 1);
        // When the callback agrees, h takes the existing row's Nr and that row is overwritten, so
        // the count stays 1.
        QCOMPARE(AcceptHeader(f, h, HeaderPurpose::Save, m_db.get(), [](qint64) { return true; }).outcome,
                 HeaderOutcome::Accepted);
        QCOMPARE(h.Nr, first.Nr);
        QCOMPARE(rows(), 1);

        // under a new name: a new model
        f.name = QStringLiteral("Тумба 2");
        // Even though h already has Nr 1, a different name under SaveAsNew inserts row 2.
        QCOMPARE(AcceptHeader(f, h, HeaderPurpose::SaveAsNew, m_db.get()).outcome, HeaderOutcome::Accepted);
        QCOMPARE(h.Nr, qint64(2));
        QCOMPARE(rows(), 2);

        // a new .x header has type 2
        ModelHeader x;
        f.name = QStringLiteral("Мойка");
        QCOMPARE(AcceptHeader(f, x, HeaderPurpose::XModel, m_db.get()).outcome, HeaderOutcome::Accepted);
        QCOMPARE(x.Nr, qint64(3));
        QCOMPARE(int(app::NzL(m_db->scalar(QStringLiteral("select Type from objmodel where Nr = 3")))), 2);

        // editing the properties stores nothing
        ModelHeader p;
        f.name = QStringLiteral("Любое");
        // EditProperties needs no database and accepts the fields without storing a row.
        QCOMPARE(AcceptHeader(f, p, HeaderPurpose::EditProperties, nullptr).outcome, HeaderOutcome::Accepted);
        QCOMPARE(rows(), 3);

        // storing without a database is refused with a message
        const HeaderResult none = AcceptHeader(f, p, HeaderPurpose::Save, nullptr);
        QCOMPARE(none.outcome, HeaderOutcome::Refused);
        QVERIFY(!none.message.isEmpty());
    }

    void windowRefusesEmptyNameAndReportsOK()
    {
        fEditModelParams w(nullptr);
        // The same title is expected on refusal messages at 309.
        QCOMPARE(w.windowTitle(), QStringLiteral(" Параметры макета"));
        w.SetEdit({}, HeaderPurpose::EditProperties);
        QSignalSpy done(&w, &fEditModelParams::DoneOfEditModelParams);
        w.tName->setText(QString());
        // Emitting clicked runs the OK handler directly; with an empty name no
        // DoneOfEditModelParams is sent and exactly one message is shown.
        emit w.cOK->clicked();
        QCOMPARE(done.count(), 0);
        QCOMPARE(m_messages, QStringList{QStringLiteral("Необходимо ввести наименование")});
        QCOMPARE(m_titles, QStringList{QStringLiteral(" Параметры макета")});

        w.tName->setText(QStringLiteral("Шкаф 800"));
        w.dPHeight->setText(QStringLiteral("85"));
        // The typed "1,5" arrives in the signal as dLeft 15, using the same ten-times scaling as
        // ApplyHeaderFields.
        w.ddLeft->setText(QStringLiteral("1,5"));
        w.cOrientation->setCurrentIndex(2);
        emit w.cOK->clicked();
        QCOMPARE(done.count(), 1);
        const auto h = done.at(0).at(0).value<geometry::ModelHeader>();
        QCOMPARE(h.Name, QStringLiteral("Шкаф 800"));
        QCOMPARE(h.PlaceHeight, 850.0);
        QCOMPARE(h.dLeft, 15);
        QCOMPARE(h.orientation, 2);
    }

    void windowShowsExistingHeaderAndDefaults()
    {
        fEditModelParams w(nullptr);
        // A blank header shows an empty name and a place height that reads as 10.
        w.SetEdit({}, HeaderPurpose::Save);
        QCOMPARE(w.tName->text(), QString());
        QCOMPARE(ReadTypedNumber(w.dPHeight->text()), 10.0);
        ModelHeader h;
        h.Nr = 4;
        h.Name = QStringLiteral("Пенал");
        h.PlaceHeight = 1300;
        h.dRight = 20;
        h.orientation = 1;
        // Loading a stored header shows 1300 as 130 and 20 as 2, and selects orientation index 1.
        w.SetEdit(h, HeaderPurpose::Save);
        QCOMPARE(w.tName->text(), QStringLiteral("Пенал"));
        QCOMPARE(ReadTypedNumber(w.dPHeight->text()), 130.0);
        QCOMPARE(ReadTypedNumber(w.ddRight->text()), 2.0);
        QCOMPARE(w.cOrientation->currentIndex(), 1);
    }
};

// The window tests create widgets, so a full GUI application is needed here.
QTEST_MAIN(BoardModelStoreTest)
#include "boardmodelstore_test.moc"
