#include "lookupforinsert.h"

#include "database.h"
#include "settings.h"
#include "utilities.h"

namespace catalogue
{

namespace
{

InsertChoice g_current;

// Seeks on a shared cursor and puts its index back afterwards, whatever happens.
class IndexGuard
{
public:
    IndexGuard(db::Cursor &c, const QString &index) : m_c(c), m_old(c.index()) { m_c.setIndex(index); }
    ~IndexGuard()
    {
        try {
            m_c.setIndex(m_old);
        } catch (...) {
        }
    }

private:
    db::Cursor &m_c;
    QString m_old;
};

} // namespace

bool LookupForInsert(const app::Session &session, std::int32_t objectNr, InsertChoice *choice)
{
    const QString objectTitle = QStringLiteral("Загрузка объекта");
    InsertChoice c;
    c.objectNr = objectNr;
    try {
        db::Cursor &obj = db::Tb(QStringLiteral("object"));
        QVariant model;
        {
            IndexGuard g(obj, QStringLiteral("nr"));
            obj.seek(QStringLiteral("="), objectNr);
            if (obj.noMatch()) {
                app::ShowMsg(QStringLiteral("Объект не найден"), app::IconCritical, app::ButtonsOk,
                             objectTitle);
                return false;
            }
            model = obj.value(QStringLiteral("Model"));
        }
        if (model.isNull()) {
            app::ShowMsg(QStringLiteral("Макет не определен"), app::IconCritical, app::ButtonsOk,
                         objectTitle);
            return false;
        }
        c.modelNr = int(app::NzL(model));
        db::Cursor &om = db::Tb(QStringLiteral("objmodel"));
        {
            IndexGuard g(om, QStringLiteral("nr"));
            om.seek(QStringLiteral("="), c.modelNr);
            if (om.noMatch()) {
                app::ShowMsg(QStringLiteral("Макет не найден"), app::IconCritical, app::ButtonsOk,
                             QStringLiteral("Загрузка макета"));
                return false;
            }
            c.modelType = int(app::NzL(om.value(QStringLiteral("Type"))));
        }
        db::Cursor &pr = db::Tb(QStringLiteral("price"));
        {
            IndexGuard g(pr, QStringLiteral("pgobj"));
            pr.seek(QStringLiteral("="), int(session.PriceList), objectNr);
            if (!pr.noMatch()) {
                c.price = float(app::NzD(pr.value(QStringLiteral("Price"))));
                c.currencyType = int(app::NzL(pr.value(QStringLiteral("CurrencyType"))));
            }
        }
    } catch (const db::DbError &e) {
        app::ShowMsg(e.message(), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Ошибка LookupForInsert"));
        return false;
    }
    g_current = c;
    if (choice) *choice = c;
    return true;
}

const InsertChoice &CurrentInsert()
{
    return g_current;
}

} // namespace catalogue
