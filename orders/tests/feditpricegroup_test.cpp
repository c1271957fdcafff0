// The price-list dialog on the demo base: a stored list with its base list and percentages, the
// frame that follows the base list, the refusal of an empty name, the recalculation.

#include "button.h"
#include "database.h"
#include "democatalogue.h"
#include "demodata.h"
#include "digit.h"
#include "feditpricegroup.h"
#include "settings.h"
#include "startup.h"
#include "utilities.h"

#include "support/testbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace orders;

class EditPriceGroupTest : public QObject
{
    Q_OBJECT
    testbase::TestBase m_base;

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_msgs;
    short m_answer = 6;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QString err;
        QVERIFY2(m_base.create(m_dir->path(), &err), qPrintable(err));
        m_msgs.clear();
        m_answer = 6;
        app::setMessageHandler([this](const QString &text, short, short, const QString &) -> short {
            m_msgs << text;
            return m_answer;
        });
    }
    void cleanup()
    {
        m_base.close();
        app::setMessageHandler(nullptr);
    }

    void editsAStoredListAndRecalculates()
    {
        QWidget parent;
        fEditPriceGroup f(m_base.workspace(), &parent);
        f.SetEdit(2);
        QCOMPARE(f.windowTitle(), QStringLiteral("Редактирование прайс-листа: Розница"));
        QCOMPARE(f.tName()->text(), QStringLiteral("Розница"));
        QCOMPARE(f.tName()->maxLength(), 70);
        QVERIFY(!f.cDeleted()->isChecked());
        QCOMPARE(f.cbPGroup()->count(), 3); // "-" and the two other lists
        QCOMPARE(f.cbPGroup()->itemText(0), QStringLiteral("-"));
        QCOMPARE(f.cbPGroup()->currentText(), QStringLiteral("Базовый прайс"));
        QCOMPARE(f.dProc(0)->value(), 25.0);
        QCOMPARE(f.dProc(3)->value(), 20.0);
        QVERIFY(!f.frProc()->isHidden());
        QVERIFY(!f.fbCalcPric()->isHidden());

        // "-" hides the percentages and the recalculation; they are stored as none then.
        f.cbPGroup()->setCurrentIndex(0);
        QVERIFY(f.frProc()->isHidden());
        QVERIFY(f.fbCalcPric()->isHidden());
        QVERIFY(!f.record().Percents);
        f.cbPGroup()->setCurrentIndex(1);

        // An empty name is refused and the dialog stays.
        f.tName()->clear();
        f.ok();
        QCOMPARE(m_msgs, (QStringList{QStringLiteral("Необходимо ввести наименование")}));
        QCOMPARE(f.result(), int(QDialog::Rejected));
        f.tName()->setText(QStringLiteral("Розница 2"));

        // "Нет" to the question changes nothing; "Да" derives the prices and stores the list.
        f.dProc(0)->setValue(110);
        const float before = PriceOf(m_base.database(), 2, 101).Price;
        m_answer = 7;
        f.recalculate();
        QVERIFY(m_msgs.last().startsWith(QStringLiteral(
            "Вы действительно хотите пересчитать цены в \"Розница 2\" на основании \"Базовый прайс\"?\n")));
        QCOMPARE(PriceOf(m_base.database(), 2, 101).Price, before);
        m_answer = 6;
        f.recalculate();
        QCOMPARE(m_msgs.last(), QStringLiteral("Пересчет цен успешно завершен"));
        QCOMPARE(double(PriceOf(m_base.database(), 2, 101).Price),
                 DerivedPrice(double(PriceOf(m_base.database(), 1, 101).Price), 1.1));
        QCOMPARE(f.result(), int(QDialog::Accepted));
        const auto stored = LoadPriceGroup(m_base.database(), 2);
        QCOMPARE(stored->Name, QStringLiteral("Розница 2"));
        QCOMPARE(stored->Percents->at(0), 110);
    }

    // A new list cannot be recalculated before it is stored; OK stores it through the joined window.
    void newList()
    {
        QWidget parent;
        fEditPriceGroup f(m_base.workspace(), &parent);
        f.SetEdit(99); // not found: stays new
        QCOMPARE(f.windowTitle(), QStringLiteral("Новый прайс-лист"));
        QCOMPARE(f.cbPGroup()->count(), 4);
        QVERIFY(f.frProc()->isHidden());
        f.tName()->setText(QStringLiteral("Опт"));
        f.cbPGroup()->setCurrentIndex(f.cbPGroup()->findText(QStringLiteral("Базовый прайс")));
        f.recalculate();
        QCOMPARE(m_msgs, (QStringList{QStringLiteral(
                             "Перед выполнением этой операции необходимо сохранить прайс-лист Опт")}));
        int joined = 0;
        f.JoinForm([&](const PriceGroupRec &rec) {
            ++joined;
            return StorePriceGroup(m_base.database(), rec);
        });
        f.ok();
        QCOMPARE(joined, 1);
        QCOMPARE(f.number(), 4);
        const auto stored = LoadPriceGroup(m_base.database(), 4);
        QVERIFY(stored);
        QCOMPARE(stored->BaseNr, 1);
        QCOMPARE(*stored->Percents, (std::array<int, 4>{100, 100, 100, 100}));
    }
};

QTEST_MAIN(EditPriceGroupTest)
#include "feditpricegroup_test.moc"
