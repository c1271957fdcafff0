/*
 * Runs the setup window: BuildTree fills a keyed tree of catalogue sections from the database, and
 * ClickNode turns a clicked key into a view number plus the group, type and price-list numbers.
 * ShowView and loadRows then fill the four-column grid model for that view. The storing, moving,
 * choosing and deleting methods act on the state that ClickNode left in m_view, m_group, m_type,
 * m_priceList and m_set, so a leaf must have been clicked first. They write through the workspace
 * database, mostly inside transactions, and report db::DbError in a message box instead of letting
 * it escape. Deletions first check what refers to the record, log every removed key, and return a
 * DeleteResult that tells the caller whether to rebuild the tree and what to select.
 */
#include "setupeditor.h"

#include "catalogueread.h"
#include "database.h"
#include "logdeletion.h"
#include "materials.h"
#include "progress.h"
#include "schema.h"
#include "settings.h"
#include "utilities.h"
#include "workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>

namespace catalogue
{

using app::NzD;
using app::NzL;
using app::NzS;

namespace
{

// Used as the first entry, with key 0, of the maket, x-file, suite and group chooser lists.
// ApplyXFile compares the chosen text with this value to clear the file, so the list entry and
// this constant must stay equal.
const QString kNotChosen = QStringLiteral(" не выбран");

// A zero key is written as a typed NULL, so "none" for Model, Parent, Suite, InGroup or
// TemplateGrp is stored as NULL, not 0.
QVariant nullable(qint64 v)
{
    return v ? QVariant(v) : QVariant(QMetaType::fromType<qint64>());
}

// An empty text is written as a string-typed NULL; used for Art and xfile.
QVariant nullText(const QString &s)
{
    return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}

// The number in key between positions from and to (to < 0: to the end); 0 when there is none.
int numberIn(const QString &key, qsizetype from, qsizetype to = -1)
{
    // When from equals the size, mid yields an empty string and toInt gives 0, as it does for any
    // non-numeric text. Example: numberIn("sog12t5", 3, 5) reads "12".
    if (from < 0 || from > key.size()) return 0;
    return key.mid(from, to < 0 ? -1 : to - from).toInt();
}

bool startsWithNumber(const QString &key, qsizetype at)
{
    // Lets ClickNode tell numbered keys from fixed ones sharing a prefix. For example, "paddover"
    // fails at position 4 and is not read as additions group 0.
    return at < key.size() && key.at(at).isDigit();
}

QString sizeText(double width, double height, double depth)
{
    // Converts millimetres to centimetres with one decimal, after rounding to whole millimetres.
    // Example: 604.6 becomes 605 and is shown as "60.5".
    auto cm = [](double mm) { return QString::number(std::round(mm) / 10.0, 'f', 1); };
    return cm(width) + QStringLiteral(" * ") + cm(height) + QStringLiteral(" * ") + cm(depth);
}

QString currencyText(int currency)
{
    // Only 0 to 2 have a symbol; any other stored number is shown as the number itself.
    static const QString names[] = {QStringLiteral("$"), QStringLiteral("Є"), QStringLiteral("руб.")};
    return currency >= 0 && currency <= 2 ? names[currency] : QString::number(currency);
}

void reportFailure(const QString &operation, const db::DbError &e)
{
    // A busy database gets the fixed db::busyText() instead of the driver's message; the operation
    // name goes into the title.
    app::ShowMsg(e.busy() ? db::busyText() : e.message(), app::IconCritical, app::ButtonsOk,
                 QStringLiteral("Ошибка ") + operation);
}

} // namespace

bool IsMaketView(int view)
{
    // DeleteRow uses this to treat a row as an objmodel record.
    return IsLongMaketView(view) || view == SetupView::XMakets || view == SetupView::HandleMakets;
}

bool IsLongMaketView(int view)
{
    // These are the view numbers that ClickNode's fixed table gives to the maket keys. loadRows
    // passes the same number as objmodel.Type, so a view number here and its maket type must stay
    // equal.
    switch (view) {
    case 7:
    case 8:
    case 20:
    case 25:
    case 30:
    case 35:
    case 45:
    case 50:
    case 55:
    case 60:
    case 70:
    case 80:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- grid model

SetupGridModel::SetupGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void SetupGridModel::setRows(std::vector<SetupRow> rows)
{
    // The reset makes attached views drop every index and re-read the rows.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void SetupGridModel::replaceRow(int r, SetupRow row)
{
    // An index outside the rows is ignored; only the four columns of that row are reported as
    // changed.
    if (r < 0 || r >= int(m_rows.size())) return;
    m_rows[size_t(r)] = std::move(row);
    emit dataChanged(index(r, 0), index(r, 3));
}

int SetupGridModel::rowOfNr(std::int32_t nr) const
{
    // Linear search that returns the first row with that key, or -1 when there is none.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].nr == nr) return int(i);
    return -1;
}

int SetupGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SetupGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant SetupGridModel::data(const QModelIndex &index, int role) const
{
    const SetupRow *r = row(index.row());
    if (!r || index.column() < 0 || index.column() > 3) return {};
    // In the painted column, the text is hidden and the cell background shows the row's colour
    // instead.
    const bool painted = index.column() == m_painted;
    switch (role) {
    case Qt::DisplayRole:
        return painted ? QVariant() : QVariant(r->cells[index.column()]);
    case Qt::BackgroundRole:
        // A color of -1 (NULL in the database) leaves the default background; the mask drops any
        // bits above 24.
        if (painted && r->color >= 0) return ToQColor(RgbValue(r->color & 0xFFFFFF));
        return {};
    case Qt::FontRole:
        if (r->deleted) {
            QFont f;
            f.setStrikeOut(true);
            return f;
        }
        return {};
    case Qt::UserRole:
        // Gives the record key, so a selected row can be mapped back to its database record.
        return r->nr;
    default:
        return {};
    }
}

QVariant SetupGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // The captions come from setHeaders; an empty caption is what ColumnShown treats as a hidden
    // column.
    return section >= 0 && section < m_captions.size() ? m_captions.at(section) : QString();
}

Qt::ItemFlags SetupGridModel::flags(const QModelIndex &index) const
{
    // The grid is read-only; changes go through the editor's own storing methods.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---------------------------------------------------------------- the editor

SetupEditor::SetupEditor(scene::Workspace &workspace) : m_workspace(workspace) {}

SetupEditor::~SetupEditor() = default;

void SetupEditor::BuildTree()
{
    // The selected key is kept and restored after the rebuild only if a node with that key still
    // exists. Every key is lower-cased by add, so callers and ClickNode work in lower case.
    const QString keep = m_selected;
    m_tree.beginBuild();
    m_tree.clear();
    m_selected.clear();
    m_previousLeaf.clear();
    // Every node starts as a closed folder; images() sets the final icon once the whole tree is
    // built.
    auto add = [this](const QString &parent, const QString &key, const QString &text) {
        return m_tree.addNode(parent.toLower(), key.toLower(), text, TreeImage::ClosedFolder);
    };
    const QString S = QString();
    add(S, QStringLiteral("objects"), QStringLiteral("Объекты"));
    add(QStringLiteral("objects"), QStringLiteral("objjoin2maket"), QStringLiteral("Привязка к макетам"));
    add(QStringLiteral("objjoin2maket"), QStringLiteral("suiteobj"), QStringLiteral("Объекты гарнитуров"));
    add(QStringLiteral("objjoin2maket"), QStringLiteral("freeobj"), QStringLiteral("Свободные объекты"));
    // A database error ends only the data-driven part. The fixed sections after the catch are
    // still added, so the window always has them.
    try {
        db::Database &d = m_workspace.database();
        // One objtype record: joined is joined2suites, hidden is unvisibleinlist, inSetup is
        // visibleinsetup, and noPrices is HaveNotPrices.
        struct Type {
            int nr = 0, parent = 0, kind = 0;
            QString name;
            bool joined = false, hidden = false, inSetup = false, noPrices = false;
        };
        std::vector<Type> types;
        {
            auto rs = d.query(QStringLiteral("select Nr, Name, Parent, Type, joined2suites, unvisibleinlist, "
                                             "visibleinsetup, HaveNotPrices from objtype order by Ord, Nr"));
            for (; !rs->eof(); rs->moveNext()) {
                Type t;
                t.nr = int(NzL(rs->value(0)));
                t.name = NzS(rs->value(1));
                t.parent = int(NzL(rs->value(2)));
                t.kind = int(NzL(rs->value(3)));
                t.joined = IsSet(rs->value(4));
                t.hidden = IsSet(rs->value(5));
                t.inSetup = IsSet(rs->value(6));
                t.noPrices = IsSet(rs->value(7));
                types.push_back(t);
            }
        }
        // One ObjGroup record; inGroup is the group it sits in, and 0 means it is a top group.
        struct Group {
            int nr = 0, inGroup = 0;
            QString name;
            bool byTemplate = false, isTemplate = false;
        };
        std::vector<Group> groups;
        {
            auto rs = d.query(QStringLiteral(
                "select Nr, Name, ObjByTemplate, Template, InGroup from ObjGroup order by Name, Nr"));
            for (; !rs->eof(); rs->moveNext())
                groups.push_back({int(NzL(rs->value(0))), int(NzL(rs->value(4))), NzS(rs->value(1)),
                                  IsSet(rs->value(2)), IsSet(rs->value(3))});
        }
        std::vector<std::pair<int, QString>> priceLists;
        {
            auto rs = d.query(QStringLiteral("select Nr, Name from pricegroup order by Ord, Nr"));
            for (; !rs->eof(); rs->moveNext())
                priceLists.emplace_back(int(NzL(rs->value(0))), NzS(rs->value(1)));
        }

        // Free types nest under their parent's node; a parent that is not listed (or listed after
        // its child) is looked for again until nothing more can be placed.
        auto placeFree = [&](auto filter, const QString &suffix, const QString &root) {
            // Each pass places every pending type whose parent node already exists, and every type
            // whose parent is not pending. A type waiting on a pending parent stays for the next
            // pass. Example: child 5 (parent 9) read before 9: the first pass skips 5 and places 9
            // at the root, and the second pass puts 5 under fot9.
            std::vector<const Type *> pending;
            for (const Type &t : types)
                if (filter(t)) pending.push_back(&t);
            bool progress = true;
            while (!pending.empty() && progress) {
                progress = false;
                for (auto it = pending.begin(); it != pending.end();) {
                    const Type &t = **it;
                    // The suffix ("mdl" for the maket branch, "prc<n>" for each price list) keeps
                    // a type's node unique in every branch it appears in.
                    const QString parentKey = QStringLiteral("fot%1%2").arg(t.parent).arg(suffix);
                    const bool parentListed =
                        t.parent && std::any_of(pending.begin(), pending.end(),
                                                [&](const Type *o) { return o->nr == t.parent && o != &t; });
                    // A parent that was filtered out and has no node sends the child to the branch
                    // root.
                    if (t.parent && m_tree.hasKey(parentKey)) {
                        add(parentKey, QStringLiteral("fot%1%2").arg(t.nr).arg(suffix), t.name);
                    } else if (!parentListed) {
                        add(root, QStringLiteral("fot%1%2").arg(t.nr).arg(suffix), t.name);
                    } else {
                        ++it;
                        continue;
                    }
                    it = pending.erase(it);
                    progress = true;
                }
            }
            for (const Type *t : pending) // a loop of parents: shown at the top
                add(root, QStringLiteral("fot%1%2").arg(t->nr).arg(suffix), t->name);
        };

        // Groups come in Name order, so the suite branch lists them alphabetically by their
        // untrimmed names.
        for (const Group &g : groups) {
            QString caption = g.name;
            // Leading blanks are removed only from the caption; the key uses the group number.
            while (caption.startsWith(QLatin1Char(' ')))
                caption.remove(0, 1);
            // ClickNode sets m_templateBuilt by checking whether a leaf's parent caption ends with
            // " ОШ", so this suffix matters. ObjByTemplate takes precedence over Template.
            if (g.byTemplate)
                caption += QStringLiteral(" ОШ");
            else if (g.isTemplate)
                caption += QStringLiteral(" Ш");
            // Key "sog<group>"; its leaves are "sog<group>t<type>mdl", e.g. "sog3t12mdl", which
            // ClickNode parses back into group 3 and type 12.
            const QString gk = QStringLiteral("sog%1").arg(g.nr);
            add(QStringLiteral("suiteobj"), gk, caption);
            for (const Type &t : types)
                if (t.joined && !t.hidden) add(gk, QStringLiteral("sog%1t%2mdl").arg(g.nr).arg(t.nr), t.name);
        }
        // Free types are those not joined to suites. A hidden one is still listed when its kind is
        // 5.
        placeFree([](const Type &t) { return !t.joined && (t.kind == 5 || !t.hidden); },
                  QStringLiteral("mdl"), QStringLiteral("freeobj"));

        add(QStringLiteral("objects"), QStringLiteral("objPrices"), QStringLiteral("Цены"));
        // For price list n, the node "prc<n>" holds a suite branch "suiteobjprc<n>" and a free
        // branch "freeobjprc<n>".
        for (const auto &[n, name] : priceLists) {
            const QString pk = QStringLiteral("prc%1").arg(n);
            add(QStringLiteral("objPrices"), pk, name);
            const QString sk = QStringLiteral("suiteobjprc%1").arg(n);
            add(pk, sk, QStringLiteral("Объекты гарнитуров"));
            for (const Group &g : groups) {
                // Only top groups (InGroup 0) with a positive number get a price node. The Prices
                // query adds the objects of the groups inside them.
                if (g.inGroup != 0 || g.nr <= 0) continue;
                // The "sogt" prefix has a letter where ClickNode's price case expects a digit, so
                // clicking a group node never opens a price view.
                const QString gk = QStringLiteral("sogt%1prc%2").arg(g.nr).arg(n);
                add(sk, gk, g.name.trimmed());
                // In the price branch, a type marked visibleinsetup is listed even when it is
                // hidden. The leaf key is "sog<g>t<t>prc<n>", e.g. "sog3t12prc2".
                for (const Type &t : types)
                    if (t.joined && (t.inSetup || !t.hidden))
                        add(gk, QStringLiteral("sog%1t%2prc%3").arg(g.nr).arg(t.nr).arg(n), t.name);
            }
            const QString fk = QStringLiteral("freeobjprc%1").arg(n);
            add(pk, fk, QStringLiteral("Свободные объекты"));
            // The free price branch also leaves out types marked as having no prices.
            placeFree([](const Type &t) { return !t.noPrices && !t.joined && (t.inSetup || !t.hidden); },
                      QStringLiteral("prc%1").arg(n), fk);
        }
        add(QStringLiteral("objPrices"), QStringLiteral("printprices"),
            QStringLiteral("Печать прайс-листов"));

        add(S, QStringLiteral("accessories"), QStringLiteral("Фурнитура"));
        add(QStringLiteral("accessories"), QStringLiteral("accprices"), QStringLiteral("Цены"));
        {
            // Accessory price leaves have keys "acp<group>pra<list>", e.g. "acp4pra2", one per
            // accessory group under each price list.
            std::vector<std::pair<int, QString>> accGroups;
            auto rs = d.query(QStringLiteral("select Nr, Name from AccGroup order by Name, Nr"));
            for (; !rs->eof(); rs->moveNext())
                accGroups.emplace_back(int(NzL(rs->value(0))), NzS(rs->value(1)));
            for (const auto &[n, name] : priceLists) {
                const QString pk = QStringLiteral("accprices%1").arg(n);
                add(QStringLiteral("accprices"), pk, name);
                for (const auto &[a, aname] : accGroups)
                    add(pk, QStringLiteral("acp%1pra%2").arg(a).arg(n), aname);
            }
        }
        add(QStringLiteral("accessories"), QStringLiteral("accgroup"), QStringLiteral("Настройка групп"));

        const QString pm = QStringLiteral("plistmaket");
        add(QStringLiteral("objects"), pm, QStringLiteral("Макеты"));
        add(pm, QStringLiteral("pxfiles"), QStringLiteral("Произвольные объекты (*.x-файлы)"));
        add(pm, QStringLiteral("pxfilesdoorhandles"), QStringLiteral("Ручки (*.x-файлы)"));
        add(pm, QStringLiteral("wainscots"), QStringLiteral("Стеновые панели"));
        add(pm, QStringLiteral("polica"), QStringLiteral("Полицы"));
        add(pm, QStringLiteral("desks"), QStringLiteral("Столешницы"));
        add(pm, QStringLiteral("pdeskborder"), QStringLiteral("Окантовка столешниц"));
        add(pm, QStringLiteral("railings"), QStringLiteral("Релинги"));
        add(pm, QStringLiteral("plinths"), QStringLiteral("Плинтуса"));
        add(QStringLiteral("plinths"), QStringLiteral("plinthsbot"), QStringLiteral("Нижние"));
        add(QStringLiteral("plinths"), QStringLiteral("plinthsmid"), QStringLiteral("Средние"));
        add(QStringLiteral("plinths"), QStringLiteral("plinthstop"), QStringLiteral("Верхние"));
        add(QStringLiteral("plinths"), QStringLiteral("pdeskplinth"), QStringLiteral("На столешницу"));
        add(pm, QStringLiteral("fence"), QStringLiteral("Точеные элементы"));
        add(pm, QStringLiteral("socle"), QStringLiteral("Цоколь"));
        add(pm, QStringLiteral("bases"), QStringLiteral("Основания"));

        add(S, QStringLiteral("palette"), QStringLiteral("Палитры"));
        add(QStringLiteral("palette"), QStringLiteral("pal1"), QStringLiteral("Стандартные палитры"));
        add(QStringLiteral("palette"), QStringLiteral("pal3"), QStringLiteral("Материалы"));
        add(QStringLiteral("palette"), QStringLiteral("pal4"), QStringLiteral("Стекло"));
        {
            // A palette goes under "pal<Type>" when that node exists (1, 3 or 4); any other Type
            // puts it directly under "palette". Its key is "col<Nr>".
            auto rs = d.query(QStringLiteral("select Nr, Name, Type from palette order by Type, Name, Nr"));
            for (; !rs->eof(); rs->moveNext()) {
                const QString parent = QStringLiteral("pal%1").arg(NzL(rs->value(2)));
                add(m_tree.hasKey(parent) ? parent : QStringLiteral("palette"),
                    QStringLiteral("col%1").arg(NzL(rs->value(0))), NzS(rs->value(1)));
            }
        }
        add(QStringLiteral("palette"), QStringLiteral("palettefrompict"),
            QStringLiteral("Заполнение палитры из bmp,gif,jpg"));
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("LoadTree"), e);
    }
    // These sections do not depend on the database and are added even after a failed query.
    const QString root = QString();
    add(root, QStringLiteral("psuite"), QStringLiteral("Гарнитуры"));
    add(QStringLiteral("psuite"), QStringLiteral("phndfront"), QStringLiteral("Макеты фасадов"));
    add(QStringLiteral("psuite"), QStringLiteral("psuitemaket"), QStringLiteral("Макеты гарнитуров"));
    add(QStringLiteral("psuite"), QStringLiteral("psuitejoin2maket"),
        QStringLiteral("Привязка к макетам, в составе"));
    add(root, QStringLiteral("ptype"), QStringLiteral("Типы объектов"));
    add(root, QStringLiteral("ppricelists"), QStringLiteral("Прайс-листы"));
    add(root, QStringLiteral("ppadd"), QStringLiteral("Надбавки"));
    add(QStringLiteral("ppadd"), QStringLiteral("paddover"), QStringLiteral("Итоговые"));
    add(QStringLiteral("paddover"), QStringLiteral("padd1"), QStringLiteral("Мебель"));
    add(QStringLiteral("paddover"), QStringLiteral("padd2"), QStringLiteral("Техника"));
    add(QStringLiteral("paddover"), QStringLiteral("padd3"), QStringLiteral("Фурнитура"));
    add(QStringLiteral("ppadd"), QStringLiteral("padd0"), QStringLiteral("Спецзаказ"));
    add(root, QStringLiteral("ppdis"), QStringLiteral("Скидки"));
    add(QStringLiteral("ppdis"), QStringLiteral("pdis1"), QStringLiteral("Мебель"));
    add(QStringLiteral("ppdis"), QStringLiteral("pdis2"), QStringLiteral("Техника"));
    add(QStringLiteral("ppdis"), QStringLiteral("pdis3"), QStringLiteral("Фурнитура"));
    add(root, QStringLiteral("ptrader"), QStringLiteral("Дизайнеры"));
    add(root, QStringLiteral("psalon"), QStringLiteral("Реквизиты салона"));

    // Branches show the book, leaves the closed folder.
    std::function<void(const QString &)> images = [&](const QString &key) {
        // Walks the whole tree depth-first from the invisible root: any node with children becomes
        // a closed book, and every other node a closed folder.
        for (const QString &c : m_tree.childKeys(key)) {
            m_tree.setImage(c, m_tree.childCount(c) > 0 ? TreeImage::ClosedBook : TreeImage::ClosedFolder);
            images(c);
        }
    };
    images(QString());
    m_tree.endBuild();
    // The remembered key is restored only when it still exists; otherwise nothing is selected.
    if (!keep.isEmpty() && m_tree.hasKey(keep)) m_selected = keep;
}

SetupEditor::Click SetupEditor::ClickNode(const QString &rawKey)
{
    // Keys are compared in lower case, matching how BuildTree stored them.
    const QString key = rawKey.toLower();
    if (!m_tree.hasKey(key)) return Click::Nothing;
    // These two leaves open dialogs, so clicking them again while they are selected must still
    // act.
    const bool fixedAgain = key == QLatin1String("printprices") || key == QLatin1String("palettefrompict");
    // Clicking the leaf that is already shown does nothing, so the grid is not reloaded and its
    // selection is kept.
    if (key == m_selected && m_tree.childCount(key) == 0 && !fixedAgain && m_loaded) return Click::Nothing;
    // A branch only moves the selection and asks the caller to expand or collapse it. The view,
    // the grid and m_loaded stay as they were.
    if (m_tree.childCount(key) > 0) {
        m_selected = key;
        return Click::Toggle;
    }
    // This reads the " ОШ" suffix that BuildTree adds to group captions.
    m_templateBuilt = m_tree.text(m_tree.parentKey(key)).endsWith(QStringLiteral(" ОШ"));
    // The earlier leaf may be gone after a rebuild, so its key is checked before its icon is
    // reset.
    if (!m_previousLeaf.isEmpty() && m_tree.hasKey(m_previousLeaf))
        m_tree.setImage(m_previousLeaf, TreeImage::ClosedFolder);
    m_tree.setImage(key, TreeImage::OpenFolder);
    m_previousLeaf = key;
    m_selected = key;
    // The template flags and m_set are cleared for every leaf. Only the suite maket and price
    // cases set them again.
    m_template = false;
    m_templateGrp = 0;
    m_set = false;
    db::Database &d = m_workspace.database();
    // A failed lookup gives kind 0, so the click still goes on, just without the set flag.
    auto typeKind = [&d](int type) {
        try {
            return int(NzL(d.scalar(QStringLiteral("select Type from objtype where Nr=?"), {type})));
        } catch (const db::DbError &) {
            return 0;
        }
    };

    int view = -1;
    // For a "col<palette>" leaf, m_group holds the palette number. m_type holds the n of its
    // "pal<n>" parent, or 0 when the palette sits directly under "palette".
    if (key.startsWith(QLatin1String("col")) && startsWithNumber(key, 3)) {
        m_group = numberIn(key, 3);
        const QString parent = m_tree.parentKey(key);
        m_type = parent.startsWith(QLatin1String("pal")) ? numberIn(parent, 3) : 0;
        view = SetupView::Materials;
    } else if (key == QLatin1String("printprices")) {
        return Click::PrintPrices;
    } else if (key == QLatin1String("palettefrompict")) {
        return Click::PaletteFromPicture;
    } else if (key.contains(QLatin1String("prc")) &&
               ((key.startsWith(QLatin1String("sog")) && startsWithNumber(key, 3)) ||
                (key.startsWith(QLatin1String("fot")) && startsWithNumber(key, 3)))) {
        // The group number ends at the first 't' after the prefix. Example: "sog3t12prc2" gives t
        // = 4, group 3, type 12 (up to "prc") and price list 2. "fot12prc2" gives group 0, type 12
        // and list 2.
        const qsizetype p = key.lastIndexOf(QLatin1String("prc"));
        if (key.startsWith(QLatin1String("sog"))) {
            const qsizetype t = key.indexOf(QLatin1Char('t'), 3);
            m_group = numberIn(key, 3, t);
            m_type = numberIn(key, t + 1, p);
        } else {
            m_group = 0;
            m_type = numberIn(key, 3, p);
        }
        m_priceList = numberIn(key, p + 3);
        // Kind 231 marks objects as sets; DeleteRow passes m_set on to deleteObject.
        m_set = typeKind(m_type) == 231;
        view = SetupView::Prices;
    } else if (key.endsWith(QLatin1String("mdl")) &&
               ((key.startsWith(QLatin1String("sog")) || key.startsWith(QLatin1String("fot"))) &&
                startsWithNumber(key, 3))) {
        // The type number ends where "mdl" begins. Example: "sog3t12mdl" gives group 3 and type
        // 12; "fot12mdl" gives type 12 with group 0.
        const qsizetype p = key.size() - 3;
        if (key.startsWith(QLatin1String("sog"))) {
            const qsizetype t = key.indexOf(QLatin1Char('t'), 3);
            m_group = numberIn(key, 3, t);
            m_type = numberIn(key, t + 1, p);
            try {
                // The template state of the group is read here. On a database error it is reported
                // and the view still opens with both flags cleared.
                auto rs = d.query(QStringLiteral("select Template, TemplateGrp from ObjGroup where Nr=?"),
                                  {m_group});
                if (!rs->eof()) {
                    m_template = IsSet(rs->value(0));
                    m_templateGrp = int(NzL(rs->value(1)));
                }
            } catch (const db::DbError &e) {
                reportFailure(QStringLiteral("LoadView"), e);
            }
        } else {
            m_group = 0;
            m_type = numberIn(key, 3, p);
        }
        // Objects of a set type are sets: New and Edit open the set editor for them here too.
        m_set = typeKind(m_type) == 231;
        view = SetupView::Objects;
    } else if (key.startsWith(QLatin1String("acp")) && key.contains(QLatin1String("pra"))) {
        // Example: "acp4pra2" gives accessory group 4 and price list 2. Type 250 is the same
        // number that the accessory group check in DeleteRow looks for.
        const qsizetype p = key.indexOf(QLatin1String("pra"));
        m_group = numberIn(key, 3, p);
        m_type = 250;
        m_priceList = numberIn(key, p + 3);
        view = SetupView::AccPrices;
    } else if (key.startsWith(QLatin1String("padd")) && startsWithNumber(key, 4)) {
        // "padd0" to "padd3" and "pdis1" to "pdis3" pass the group number straight to loadRows as
        // the Grp filter.
        m_group = numberIn(key, 4);
        view = SetupView::Additions;
    } else if (key.startsWith(QLatin1String("pdis")) && startsWithNumber(key, 4)) {
        m_group = numberIn(key, 4);
        view = SetupView::Discounts;
    } else {
        // Maket keys map to view numbers that are also objmodel types; they must match
        // IsLongMaketView.
        static const std::map<QString, int> fixed = {
            {QStringLiteral("ptype"), SetupView::Types},
            {QStringLiteral("desks"), 7},
            {QStringLiteral("polica"), 8},
            {QStringLiteral("plinthsbot"), 20},
            {QStringLiteral("plinthsmid"), 25},
            {QStringLiteral("plinthstop"), 30},
            {QStringLiteral("pdeskplinth"), 35},
            {QStringLiteral("railings"), 45},
            {QStringLiteral("bases"), 50},
            {QStringLiteral("pdeskborder"), 55},
            {QStringLiteral("socle"), 60},
            {QStringLiteral("wainscots"), 70},
            {QStringLiteral("fence"), 80},
            {QStringLiteral("phndfront"), SetupView::FrontMakets},
            {QStringLiteral("accgroup"), SetupView::AccGroups},
            {QStringLiteral("ppricelists"), SetupView::PriceLists},
            {QStringLiteral("ptrader"), SetupView::Designers},
            {QStringLiteral("psalon"), SetupView::Salon},
            {QStringLiteral("pxfiles"), SetupView::XMakets},
            {QStringLiteral("pxfilesdoorhandles"), SetupView::HandleMakets},
            {QStringLiteral("psuitejoin2maket"), SetupView::ObjGroups},
            {QStringLiteral("psuitemaket"), SetupView::Suites},
        };
        const auto it = fixed.find(key);
        // A leaf with no view (such as "psalon"'s siblings missing from this table) empties the
        // grid and clears m_loaded, though m_selected already points at it.
        if (it == fixed.end()) {
            m_loaded = false;
            m_grid.setRows({});
            return Click::Nothing;
        }
        view = it->second;
    }
    // m_view is committed only when a view was found; no rows are loaded until ShowView.
    m_view = view;
    return Click::Show;
}

void SetupEditor::ShowView()
{
    // Does nothing before any selection and for the "objects" root.
    if (m_selected.isEmpty() || m_selected == QLatin1String("objects")) return;
    setView(m_view);
    loadRows();
}

int SetupEditor::Reload(std::int32_t nr)
{
    // Returns the grid index of nr after reloading, or -1 when nothing is loaded, nr is 0, or the
    // record no longer shows.
    if (!m_loaded) return -1;
    loadRows();
    return nr ? m_grid.rowOfNr(nr) : -1;
}

QString SetupEditor::ColumnCaption(int column) const
{
    const QVariant v = m_grid.headerData(column, Qt::Horizontal);
    return v.toString();
}

bool SetupEditor::ColumnShown(int column) const
{
    // Column 1 is always shown. The others are hidden whenever setView left their caption empty.
    if (column == 1) return true;
    return !ColumnCaption(column).isEmpty();
}

void SetupEditor::setView(int view)
{
    // Column 1 holds the name in every view but Salon, which relabels it; columns with an empty
    // caption stay hidden.
    QStringList c{QString(), QStringLiteral("Наименование"), QString(), QString()};
    // Only Materials and Types paint their colour column; -1 switches painting off for the others.
    int painted = -1;
    switch (view) {
    case SetupView::Objects:
        c[0] = QStringLiteral("Артикул"), c[2] = QStringLiteral("Макет");
        break;
    case SetupView::Prices:
        c[0] = QStringLiteral("Артикул"), c[2] = QStringLiteral("Цена"), c[3] = QStringLiteral("В");
        break;
    case SetupView::Materials:
        c[0] = QStringLiteral("Артикул"), c[2] = QStringLiteral("Цвет"), painted = 2;
        break;
    case SetupView::Types:
        c[0] = QStringLiteral("Тип-родитель"), c[2] = QStringLiteral("Цвет на чертежах"), painted = 2;
        break;
    case SetupView::Additions:
    case SetupView::Discounts:
        c[2] = QStringLiteral("Ставка, %");
        break;
    case SetupView::AccPrices:
        c[0] = QStringLiteral("Артикул"), c[2] = QStringLiteral("Цена");
        break;
    case SetupView::Salon:
        c[0] = QStringLiteral("Параметр"), c[1] = QStringLiteral("Значение");
        break;
    case SetupView::XMakets:
    case SetupView::HandleMakets:
        c[2] = QStringLiteral("Файл.x");
        break;
    case SetupView::ObjGroups:
        c[0] = QStringLiteral("Входит в состав..."), c[1] = QStringLiteral("Артикул, наименование"),
        c[2] = QStringLiteral("Макет"), c[3] = QStringLiteral("Объекты");
        break;
    default:
        // Long maket views show the dimensions in column 2; the two x-file maket views have their
        // own case.
        if (IsLongMaketView(view)) c[2] = QStringLiteral("Габариты");
        break;
    }
    // The new captions and the painted column take effect before loadRows fills the rows.
    m_grid.setHeaders(c);
    m_grid.setPaintedColumn(painted);
}

void SetupEditor::loadRows()
{
    std::vector<SetupRow> rows;
    // m_loaded is set before querying. After a database error the grid holds whatever rows were
    // read before the failure and still counts as loaded.
    m_loaded = true;
    try {
        db::Database &d = m_workspace.database();
        std::unique_ptr<db::Recordset> rs;
        // Snapshot of the state ClickNode set: the group, type and price-list numbers.
        const int g = m_group, t = m_type, n = m_priceList;
        // A NULL price shows as an empty cell; any other price shows with two decimals.
        auto money = [](const QVariant &v) {
            return v.isNull() ? QString() : QString::number(NzD(v), 'f', 2);
        };
        switch (m_view) {
        case SetupView::Objects: {
            QString sql =
                QStringLiteral("select object.Nr, object.Art, object.Name, objmodel.Nr, objmodel.Name "
                               "from object left join objmodel on object.Model=objmodel.Nr where ");
            QVariantList p;
            // With no type, the group's objects are listed except those whose type is joined to
            // suites and visible in the list.
            if (t == 0) {
                sql +=
                    QStringLiteral("object.Grp=? and coalesce(object.Type,0) not in (select Nr from objtype "
                                   "where coalesce(unvisibleinlist,0)=0 and coalesce(joined2suites,0)<>0)");
                p << g;
            } else if (g) {
                // A suite leaf filters by both group and type. A free leaf (group 0) filters by
                // type only.
                sql += QStringLiteral("object.Grp=? and object.Type=?");
                p << g << t;
            } else {
                sql += QStringLiteral("object.Type=?");
                p << t;
            }
            rs = d.query(sql + QStringLiteral(" order by object.Name, object.Nr"), p);
            for (; !rs->eof(); rs->moveNext()) {
                SetupRow r;
                r.nr = std::int32_t(NzL(rs->value(0)));
                r.cells[0] = NzS(rs->value(1));
                r.cells[1] = r.name = NzS(rs->value(2));
                r.ref = std::int32_t(NzL(rs->value(3)));
                r.cells[2] = NzS(rs->value(4));
                rows.push_back(std::move(r));
            }
            break;
        }
        case SetupView::Prices: {
            // The left join keeps objects that have no price in list n; they show an empty price.
            QString sql =
                QStringLiteral("select object.Nr, object.Art, object.Name, price.Price, price.CurrencyType "
                               "from object left join price on price.object=object.Nr and "
                               "price.pricegroup=? where ");
            // The price list is the first parameter because its placeholder comes first, in the
            // join.
            QVariantList p{n};
            // The price tree lists only the top groups of a suite: their objects include those of the
            // groups inside them.
            const QString inGroup = QStringLiteral(
                "(object.Grp=? or object.Grp in (select Nr from ObjGroup where InGroup=? and Nr<>0))");
            // With no type, only the untyped objects of the group and of the groups inside it are
            // listed.
            if (t == 0) {
                sql += inGroup + QStringLiteral(" and object.Type is null");
                p << g << g;
            } else if (g) {
                sql += inGroup + QStringLiteral(" and object.Type=?");
                p << g << g << t;
            } else {
                sql += QStringLiteral("object.Type=?");
                p << t;
            }
            // Ordering by price.rowid puts an object's first price row first, the same row
            // CommitPrice and SetCurrency edit.
            rs = d.query(sql + QStringLiteral(" order by object.Name, object.Nr, price.rowid"), p);
            for (; !rs->eof(); rs->moveNext()) {
                SetupRow r;
                r.nr = std::int32_t(NzL(rs->value(0)));
                r.cells[0] = NzS(rs->value(1));
                r.cells[1] = r.name = NzS(rs->value(2));
                // The raw price is kept so ReloadPriceRow and the editor see NULL apart from zero.
                r.price = rs->value(3);
                r.cells[2] = money(r.price);
                r.currency = int(NzL(rs->value(4)));
                r.cells[3] = currencyText(r.currency);
                rows.push_back(std::move(r));
            }
            break;
        }
        case SetupView::Materials:
            rs = d.query(
                QStringLiteral("select Nr, Art, Name, Color from palcolor where Palette=? order by Name, Nr"),
                {g});
            for (; !rs->eof(); rs->moveNext()) {
                SetupRow r;
                r.nr = std::int32_t(NzL(rs->value(0)));
                r.cells[0] = NzS(rs->value(1));
                r.cells[1] = r.name = NzS(rs->value(2));
                // NULL becomes -1, which data() treats as "no background".
                r.color = rs->value(3).isNull() ? -1 : NzL(rs->value(3));
                rows.push_back(std::move(r));
            }
            break;
        case SetupView::Types:
            // Column 0 shows "Гарнитуры" for joined types and the parent's name for the others.
            // Hidden types are listed when visibleinsetup is set.
            rs = d.query(QStringLiteral(
                "select t.Nr, t.Parent, t.Name, t.Color, case when coalesce(t.joined2suites,0)<>0 then "
                "'Гарнитуры' else (select b.Name from objtype as b where b.Nr=t.Parent limit 1) end "
                "from objtype as t where coalesce(t.unvisibleinlist,0)=0 or coalesce(t.visibleinsetup,0)<>0 "
                "order by t.Ord, t.Nr"));
            for (; !rs->eof(); rs->moveNext()) {
                SetupRow r;
                r.nr = std::int32_t(NzL(rs->value(0)));
                r.ref = std::int32_t(NzL(rs->value(1)));
                r.cells[1] = r.name = NzS(rs->value(2));
                r.color = rs->value(3).isNull() ? -1 : NzL(rs->value(3));
                r.cells[0] = NzS(rs->value(4));
                rows.push_back(std::move(r));
            }
            break;
        case SetupView::Additions:
        case SetupView::Discounts:
            // The table follows the view; m_group is the n of "padd<n>" or "pdis<n>".
            rs = d.query(QStringLiteral("select Nr, Name, Rate from ") +
                             (m_view == SetupView::Additions ? QStringLiteral("addition")
                                                             : QStringLiteral("discount")) +
                             QStringLiteral(" where Grp=? order by Rate, Name, Nr"),
                         {g});
            for (; !rs->eof(); rs->moveNext()) {
                SetupRow r;
                r.nr = std::int32_t(NzL(rs->value(0)));
                r.cells[1] = r.name = NzS(rs->value(1));
                r.rate = NzD(rs->value(2));
                r.cells[2] = rs->value(2).isNull() ? QString() : QString::number(r.rate, 'f', 1);
                rows.push_back(std::move(r));
            }
            break;
        case SetupView::AccPrices:
            // The subquery takes only the first price row by rowid, so each object gets one row
            // even when price rows are duplicated. ref keeps Ord, which Move swaps.
            rs = d.query(
                QStringLiteral("select o.Nr, o.Art, o.Name, o.Ord, (select p.Price from price as p where "
                               "p.pricegroup=? and p.object=o.Nr order by p.rowid limit 1) "
                               "from object as o where o.Grp=? and o.Type=? order by o.Ord, o.Nr"),
                {n, g, t});
            for (; !rs->eof(); rs->moveNext()) {
                SetupRow r;
                r.nr = std::int32_t(NzL(rs->value(0)));
                r.cells[0] = NzS(rs->value(1));
                r.cells[1] = r.name = NzS(rs->value(2));
                r.ref = std::int32_t(NzL(rs->value(3)));
                r.price = rs->value(4);
                r.cells[2] = money(r.price);
                rows.push_back(std::move(r));
            }
            break;
        case SetupView::Designers:
            rs = d.query(QStringLiteral("select Nr, Name, Deleted from trader order by Name, Nr"));
            for (; !rs->eof(); rs->moveNext()) {
                SetupRow r;
                r.nr = std::int32_t(NzL(rs->value(0)));
                r.cells[1] = r.name = NzS(rs->value(1));
                r.deleted = IsSet(rs->value(2));
                rows.push_back(std::move(r));
            }
            break;
        case SetupView::Salon:
            rs = d.query(QStringLiteral("select Nr, pname, Name from Prop order by Nr"));
            for (; !rs->eof(); rs->moveNext()) {
                SetupRow r;
                r.nr = std::int32_t(NzL(rs->value(0)));
                r.cells[0] = NzS(rs->value(1));
                r.cells[1] = r.name = NzS(rs->value(2));
                rows.push_back(std::move(r));
            }
            break;
        case SetupView::ObjGroups:
            // cells[0] is the containing group's name, found through InGroup. ref2 keeps InGroup
            // and ref keeps the suite number.
            rs = d.query(QStringLiteral(
                "select (select og.Name from ObjGroup as og where g.InGroup=og.Nr limit 1), g.InGroup, g.Nr, "
                "g.Art, g.Name, suite.Nr, suite.Name, g.ObjByTemplate from ObjGroup as g left join suite on "
                "g.Suite=suite.Nr order by g.Name, g.Nr"));
            for (; !rs->eof(); rs->moveNext()) {
                SetupRow r;
                r.cells[0] = NzS(rs->value(0));
                r.ref2 = std::int32_t(NzL(rs->value(1)));
                r.nr = std::int32_t(NzL(rs->value(2)));
                const QString art = NzS(rs->value(3));
                r.name = NzS(rs->value(4));
                // The Art and the name are joined only when an Art exists.
                r.cells[1] = art.isEmpty() ? r.name : art + QStringLiteral(", ") + r.name;
                r.ref = std::int32_t(NzL(rs->value(5)));
                r.cells[2] = NzS(rs->value(6));
                r.cells[3] = IsSet(rs->value(7)) ? QStringLiteral("Шаблон") : QString();
                rows.push_back(std::move(r));
            }
            break;
        case SetupView::FrontMakets:
        case SetupView::AccGroups:
        case SetupView::PriceLists:
        case SetupView::Suites: {
            QString sql;
            // Only price lists carry an order (Ord into ref). The other three put 0 there.
            // hndFront and suite skip records with Nr 0 or below.
            if (m_view == SetupView::FrontMakets)
                sql = QStringLiteral("select Nr, Name, 0 from hndFront where Nr>0 order by Name, Nr");
            else if (m_view == SetupView::AccGroups)
                sql = QStringLiteral("select Nr, Name, 0 from AccGroup order by Name, Nr");
            else if (m_view == SetupView::PriceLists)
                sql = QStringLiteral("select Nr, Name, Ord from pricegroup order by Ord, Nr");
            else
                sql = QStringLiteral("select Nr, Name, 0 from suite where Nr>0 order by Name, Nr");
            rs = d.query(sql);
            for (; !rs->eof(); rs->moveNext()) {
                SetupRow r;
                r.nr = std::int32_t(NzL(rs->value(0)));
                r.cells[1] = r.name = NzS(rs->value(1));
                r.ref = std::int32_t(NzL(rs->value(2)));
                rows.push_back(std::move(r));
            }
            break;
        }
        case SetupView::XMakets:
        case SetupView::HandleMakets:
            // The x-file maket view reads Type 2 and the handle view Type 5, the same types
            // XFileList and DoneOfEditSomeName insert.
            rs =
                d.query(QStringLiteral("select Nr, Name, xfile from objmodel where Type=? order by Name, Nr"),
                        {m_view == SetupView::XMakets ? 2 : 5});
            for (; !rs->eof(); rs->moveNext()) {
                SetupRow r;
                r.nr = std::int32_t(NzL(rs->value(0)));
                r.cells[1] = r.name = NzS(rs->value(1));
                // The file name is trimmed for display; ApplyXFile compares it trimmed too.
                r.cells[2] = NzS(rs->value(2)).trimmed();
                rows.push_back(std::move(r));
            }
            break;
        default:
            // Any other view number gets no rows.
            if (!IsLongMaketView(m_view)) break;
            rs = d.query(QStringLiteral("select Nr, Name, Height, Width, Depth from objmodel where Type=? "
                                        "order by Name, Nr"),
                         {m_view});
            for (; !rs->eof(); rs->moveNext()) {
                SetupRow r;
                r.nr = std::int32_t(NzL(rs->value(0)));
                r.cells[1] = r.name = NzS(rs->value(1));
                // Stored values are divided by 10 and shown with up to six significant digits, in
                // the order height, width, depth. Example: 820 shows as "82".
                auto cm = [](const QVariant &v) { return QString::number(NzD(v) / 10.0, 'g', 6); };
                r.cells[2] = cm(rs->value(2)) + QStringLiteral(" * ") + cm(rs->value(3)) +
                             QStringLiteral(" * ") + cm(rs->value(4));
                rows.push_back(std::move(r));
            }
            break;
        }
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("LoadView"), e);
    }
    // The grid is replaced even after an error, with the rows read up to that point.
    m_grid.setRows(std::move(rows));
}

// ---------------------------------------------------------------- storing

bool SetupEditor::checkName(const QString &name, int limit, const QString &title)
{
    // A blank name is refused. The length limit counts the untrimmed text. Example: limit 50 with
    // 51 characters shows a message quoting both numbers.
    QString error;
    if (name.trimmed().isEmpty())
        error = QStringLiteral("Необходимо ввести наименование");
    else if (name.size() > limit)
        error = QStringLiteral("Наименование не может быть длиннее %1 символов (введено %2)")
                    .arg(limit)
                    .arg(name.size());
    if (error.isEmpty()) return true;
    app::ShowMsg(error, app::IconCritical, app::ButtonsOk, title);
    return false;
}

// nr is in and out: when no record with that key exists, a new key is taken and written back for
// the caller to select.
bool SetupEditor::DoneOfEditSomeName(int &nr, const QString &name, double rate)
{
    QString table;
    int limit = NameLength;
    // Only single-name views are handled here. Any other view returns false without a message.
    switch (m_view) {
    case SetupView::Additions:
        table = QStringLiteral("addition"), limit = LongNameLength;
        break;
    case SetupView::Discounts:
        table = QStringLiteral("discount"), limit = LongNameLength;
        break;
    case SetupView::AccGroups:
        table = QStringLiteral("AccGroup");
        break;
    case SetupView::AccPrices:
        table = QStringLiteral("object");
        break;
    case SetupView::PriceLists:
        table = QStringLiteral("pricegroup");
        break;
    case SetupView::Designers:
        table = QStringLiteral("trader");
        break;
    case SetupView::Salon:
        table = QStringLiteral("Prop"), limit = LongNameLength;
        break;
    case SetupView::HandleMakets:
        table = QStringLiteral("objmodel");
        break;
    default:
        return false;
    }
    if (!checkName(name, limit, QStringLiteral("Ошибка"))) return false;
    const bool withRate = m_view == SetupView::Additions || m_view == SetupView::Discounts;
    // The rate is checked only for additions and discounts; isfinite also rejects NaN.
    if (withRate && (!std::isfinite(rate) || rate < 0 || rate > 1000)) {
        app::ShowMsg(QStringLiteral("Ставка должна быть числом от 0 до 1000"), app::IconCritical,
                     app::ButtonsOk, QStringLiteral("Ошибка"));
        return false;
    }
    db::Database &d = m_workspace.database();
    // dtchange is written only when the table's schema definition has such a field. A table with
    // no definition is not stamped.
    const db::TableDef *def = db::findTable(table);
    const bool stamped =
        def && std::any_of(def->fields.begin(), def->fields.end(), [](const db::FieldDef &f) {
            return f.name.compare(QLatin1String("dtchange"), Qt::CaseInsensitive) == 0;
        });
    try {
        db::Transaction tr(d);
        // The existence check, the insert and the update all run in one transaction, so a new row
        // never stays without its name.
        const bool exists = nr > 0 && NzL(d.scalar(QStringLiteral("select count(*) from ") +
                                                       db::quoteName(table) + QStringLiteral(" where Nr=?"),
                                                   {nr})) > 0;
        if (!exists) {
            nr = int(d.newKey(table));
            // A new accessory goes after the last one of its group and type.
            if (m_view == SetupView::AccPrices) {
                const qint64 ord = NzL(d.scalar(
                    QStringLiteral("select max(Ord) from object where Grp=? and Type=?"), {m_group, m_type}));
                d.execute(QStringLiteral("insert into object (Nr, Grp, Type, Ord) values (?, ?, ?, ?)"),
                          {nr, m_group, m_type, ord + 1});
            } else if (m_view == SetupView::PriceLists) {
                const qint64 ord = NzL(d.scalar(QStringLiteral("select max(Ord) from pricegroup")));
                d.execute(QStringLiteral("insert into pricegroup (Nr, Ord, Deleted) values (?, ?, 0)"),
                          {nr, ord + 1});
            } else if (m_view == SetupView::HandleMakets) {
                // Handle makets are inserted with Type 5, the type the handle maket view lists.
                d.execute(QStringLiteral("insert into objmodel (Nr, Type) values (?, 5)"), {nr});
            } else {
                d.execute(QStringLiteral("insert into ") + db::quoteName(table) +
                              QStringLiteral(" (Nr) values (?)"),
                          {nr});
            }
        }
        QString sql = QStringLiteral("update ") + db::quoteName(table) + QStringLiteral(" set Name=?");
        QVariantList p{name};
        if (withRate) {
            // Additions and discounts are tied to the current "padd"/"pdis" group on every save,
            // not only on insert.
            sql += QStringLiteral(", Rate=?, Grp=?");
            p << rate << m_group;
        }
        if (stamped) {
            sql += QStringLiteral(", dtchange=?");
            p << db::now();
        }
        p << nr;
        d.execute(sql + QStringLiteral(" where Nr=?"), p);
        tr.commit();
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable ") + table, e);
        return false;
    }
    return true;
}

bool SetupEditor::StoreObjGroup(int &nr, const ObjGroupFields &f)
{
    // The name and the Art share one length limit. An empty Art is stored as NULL, and TemplateGrp
    // 0 as NULL.
    if (!checkName(f.Name, NameLength, QStringLiteral("Ошибка"))) return false;
    if (f.Art.size() > NameLength) {
        app::ShowMsg(QStringLiteral("Артикул не может быть длиннее %1 символов").arg(NameLength),
                     app::IconCritical, app::ButtonsOk, QStringLiteral("Ошибка"));
        return false;
    }
    db::Database &d = m_workspace.database();
    try {
        db::Transaction tr(d);
        const bool exists =
            nr > 0 && NzL(d.scalar(QStringLiteral("select count(*) from ObjGroup where Nr=?"), {nr})) > 0;
        if (!exists) {
            nr = int(d.newKey(QStringLiteral("ObjGroup")));
            d.execute(QStringLiteral("insert into ObjGroup (Nr) values (?)"), {nr});
        }
        d.execute(
            QStringLiteral("update ObjGroup set Name=?, ObjByTemplate=?, Template=?, dynamicarts=?, Art=?, "
                           "TemplateGrp=?, dtchange=? where Nr=?"),
            {f.Name, f.ObjByTemplate, f.Template, f.dynamicarts, nullText(f.Art), nullable(f.TemplateGrp),
             db::now(), nr});
        tr.commit();
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable ObjGroup"), e);
        return false;
    }
    return true;
}

bool SetupEditor::StorePalette(int &nr, const QString &name, int paletteType)
{
    if (!checkName(name, NameLength, QStringLiteral("Ошибка"))) return false;
    db::Database &d = m_workspace.database();
    try {
        db::Transaction tr(d);
        // The lookup runs even for nr 0, which finds no row and leads to an insert.
        auto rs = d.query(QStringLiteral("select Name from palette where Nr=?"), {nr});
        if (nr > 0 && !rs->eof()) {
            // A name equal to the stored one apart from case counts as unchanged: true is returned
            // with nothing written.
            if (NzS(rs->value(0)).compare(name, Qt::CaseInsensitive) == 0) return true;
            d.execute(QStringLiteral("update palette set Name=?, dtchange=? where Nr=?"),
                      {name, db::now(), nr});
        } else {
            // Only a new palette takes paletteType; renaming keeps the old Type.
            nr = int(d.newKey(QStringLiteral("palette")));
            d.execute(QStringLiteral("insert into palette (Nr, Name, Type, dtchange) values (?, ?, ?, ?)"),
                      {nr, name, paletteType, db::now()});
        }
        tr.commit();
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable palette"), e);
        return false;
    }
    return true;
}

bool SetupEditor::DoneOfEditType(int &nr, const QString &name, int part, bool joined2suites)
{
    if (!checkName(name, NameLength, QStringLiteral("Ошибка"))) return false;
    // Part must be 1 to 4. A new type starts red with Type 1 when joined or 2 otherwise, and with
    // Ord 254 until RenumberTypes places it.
    if (part < 1 || part > 4) {
        app::ShowMsg(QStringLiteral("Выберите раздел"), app::IconCritical, app::ButtonsOk,
                     QStringLiteral("Ошибка"));
        return false;
    }
    db::Database &d = m_workspace.database();
    try {
        db::Transaction tr(d);
        const bool exists =
            nr > 0 && NzL(d.scalar(QStringLiteral("select count(*) from objtype where Nr=?"), {nr})) > 0;
        if (!exists) {
            nr = int(d.newKey(QStringLiteral("objtype")));
            d.execute(
                QStringLiteral(
                    "insert into objtype (Nr, joined2suites, Color, Ord, Type) values (?, ?, ?, 254, ?)"),
                {nr, joined2suites, 0xFF0000, joined2suites ? 1 : 2});
        }
        d.execute(QStringLiteral("update objtype set dtchange=?, Name=?, Part=? where Nr=?"),
                  {db::now(), name, part, nr});
        tr.commit();
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable objtype"), e);
        return false;
    }
    // Runs after commit, in its own transaction, so a renumbering error does not undo the saved
    // type.
    RenumberTypes();
    return true;
}

// Gives every type an Ord equal to its place in a depth-first walk. Joined roots come first, then
// free roots, with children in their current Ord order. Example: joined root A, free root B and
// B's child C get 0, 1 and 2.
void SetupEditor::RenumberTypes()
{
    db::Database &d = m_workspace.database();
    try {
        struct T {
            int nr, parent, ord;
            bool joined;
        };
        std::vector<T> types;
        auto rs =
            d.query(QStringLiteral("select Nr, Parent, Ord, joined2suites from objtype order by Ord, Nr"));
        for (; !rs->eof(); rs->moveNext())
            types.push_back({int(NzL(rs->value(0))), int(NzL(rs->value(1))), int(NzL(rs->value(2))),
                             IsSet(rs->value(3))});
        QHash<int, std::vector<const T *>> children;
        QSet<int> known;
        for (const T &t : types)
            known.insert(t.nr);
        // A type whose parent is missing, or is the type itself, has no parent entry here and is
        // walked as a root below.
        for (const T &t : types)
            if (t.parent && known.contains(t.parent) && t.parent != t.nr) children[t.parent].push_back(&t);
        int counter = 0;
        std::vector<std::pair<int, int>> changes;
        std::function<void(const T &, int)> walk = [&](const T &t, int level) {
            if (t.ord != counter) changes.emplace_back(t.nr, counter);
            ++counter;
            // The walk goes down at most four levels. Children of a level-4 type are not visited,
            // and their Ord stays as it was.
            if (level >= 4) return;
            for (const T *c : children.value(t.nr))
                walk(*c, level + 1);
        };
        // A loop of parents with no root is never reached from any root, so its types keep their
        // Ord.
        for (bool joined : {true, false})
            for (const T &t : types)
                if ((t.parent == 0 || !known.contains(t.parent) || t.parent == t.nr) && t.joined == joined)
                    walk(t, 1);
        // Nothing is written when every Ord already matches.
        if (changes.empty()) return;
        // Only the order changes: dtchange stays, so the exchange does not resend every type.
        db::Transaction tr(d);
        for (const auto &[nr, ord] : changes)
            d.execute(QStringLiteral("update objtype set Ord=? where Nr=?"), {ord, nr});
        tr.commit();
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable objtype"), e);
    }
}

// Refuses unless MoveShown() allows moving in the current view.
bool SetupEditor::Move(std::int32_t nr, bool up)
{
    if (!MoveShown()) return false;
    db::Database &d = m_workspace.database();
    // Moving up picks the neighbour with the largest smaller Ord, and moving down the one with the
    // smallest larger Ord; the two Ord values are then swapped. Example: Ord 3 moved up between 1
    // and 2 swaps with 2.
    const QString cmp = up ? QStringLiteral("<") : QStringLiteral(">");
    const QString order =
        up ? QStringLiteral(" order by Ord desc limit 1") : QStringLiteral(" order by Ord limit 1");
    try {
        QString table;
        QVariant ord;
        std::unique_ptr<db::Recordset> rs;
        if (m_view == SetupView::Types) {
            table = QStringLiteral("objtype");
            auto cur = d.query(QStringLiteral("select Parent, Ord from objtype where Nr=?"), {nr});
            if (cur->eof()) return false;
            const qint64 parent = NzL(cur->value(0));
            ord = NzL(cur->value(1));
            // A type moves only among its siblings, those with the same Parent, or among the
            // roots.
            if (parent)
                rs =
                    d.query(QStringLiteral("select Nr, Ord from objtype where Parent=? and coalesce(Ord,0)") +
                                cmp + QStringLiteral("?") + order,
                            {parent, ord});
            else
                rs = d.query(
                    QStringLiteral(
                        "select Nr, Ord from objtype where coalesce(Parent,0)=0 and coalesce(Ord,0)") +
                        cmp + QStringLiteral("?") + order,
                    {ord});
        } else if (m_view == SetupView::AccPrices) {
            table = QStringLiteral("object");
            ord = NzL(d.scalar(QStringLiteral("select Ord from object where Nr=?"), {nr}));
            rs = d.query(
                QStringLiteral("select Nr, Ord from object where Grp=? and Type=? and coalesce(Ord,0)") +
                    cmp + QStringLiteral("?") + order,
                {m_group, m_type, ord});
        } else {
            table = QStringLiteral("pricegroup");
            ord = NzL(d.scalar(QStringLiteral("select Ord from pricegroup where Nr=?"), {nr}));
            rs = d.query(QStringLiteral("select Nr, Ord from pricegroup where coalesce(Ord,0)") + cmp +
                             QStringLiteral("?") + order,
                         {ord});
        }
        // At the first or last place there is no neighbour, so false is returned with nothing
        // changed.
        if (rs->eof()) return false;
        const QVariant other = rs->value(0), otherOrd = NzL(rs->value(1));
        {
            // Moving changes only the order: no dtchange.
            db::Transaction tr(d);
            d.execute(QStringLiteral("update ") + table + QStringLiteral(" set Ord=? where Nr=?"),
                      {ord, other});
            d.execute(QStringLiteral("update ") + table + QStringLiteral(" set Ord=? where Nr=?"),
                      {otherOrd, nr});
            tr.commit();
        }
        // Renumbering afterwards makes Ord follow tree order again, which can undo a swap across
        // branches.
        if (m_view == SetupView::Types) RenumberTypes();
        return true;
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("Move"), e);
        return false;
    }
}

// ---------------------------------------------------------------- deleting

QString SetupEditor::refusal(const QString &sentence, const QString &one, const QString &many,
                             const QStringList &names) const
{
    // Picks the singular or plural lead-in by the number of names and lists each name on its own
    // line.
    QString text = sentence + QLatin1Char('\n') + (names.size() == 1 ? one : many);
    for (const QString &n : names)
        text += QLatin1Char('\n') + n;
    return text;
}

// Runs inside DeleteRow's transaction and deletes the object's prices, palette and line rows.
// Copies made from it (Template = nr) are removed completely and logged, and then its set rows go.
// The object row itself is deleted by DeleteRow.
void SetupEditor::deleteObject(std::int32_t nr, bool isSet)
{
    db::Database &d = m_workspace.database();
    auto dependants = [&d](std::int32_t object) {
        d.execute(QStringLiteral("delete from price where object=?"), {object});
        d.execute(QStringLiteral("delete from ObjPalette where object=?"), {object});
        d.execute(QStringLiteral("delete from ObjLine where Model=?"), {object});
    };
    dependants(nr);
    std::vector<std::int32_t> copies;
    {
        // Nr<>? keeps the object from counting as a copy of itself.
        auto rs = d.query(QStringLiteral("select Nr from object where Template=? and Nr<>?"), {nr, nr});
        for (; !rs->eof(); rs->moveNext())
            copies.push_back(std::int32_t(NzL(rs->value(0))));
    }
    for (std::int32_t c : copies) {
        dependants(c);
        // A copy leaves no set rows behind that name a missing object.
        d.execute(QStringLiteral("delete from ObjSet where SetNr=? or itemnr=?"), {c, c});
        d.execute(QStringLiteral("delete from object where Nr=?"), {c});
        db::LogDeletion(d, QStringLiteral("Object"), c);
    }
    // A set loses the rows that list its items. Any other object is removed from the sets it
    // belongs to.
    if (isSet)
        d.execute(QStringLiteral("delete from ObjSet where SetNr=?"), {nr});
    else
        d.execute(QStringLiteral("delete from ObjSet where itemnr=?"), {nr});
}

SetupEditor::DeleteResult SetupEditor::deleteDesigner(const SetupRow &row)
{
    DeleteResult result;
    db::Database &d = m_workspace.database();
    try {
        // A designer already marked deleted is offered for restoring instead.
        if (row.deleted) {
            if (app::ShowMsg(QStringLiteral("Восстановить дизайнера ") + row.name + QStringLiteral("?"),
                             app::IconQuestion, app::ButtonsYesNo,
                             QStringLiteral("Восстановление дизайнера")) != app::ResultFirst)
                return result;
            d.execute(QStringLiteral("update trader set Deleted=0 where Nr=?"), {row.nr});
            result.deleted = true;
            result.selectNr = row.nr;
            return result;
        }
        if (app::ShowMsg(QStringLiteral("Удалить ") + row.name + QStringLiteral(" ?"), app::IconQuestion,
                         app::ButtonsYesNo, QStringLiteral("Удаление дизайнера")) != app::ResultFirst) {
            result.selectNr = row.nr;
            return result;
        }
        // A designer named in orders is only marked with Deleted=-1 so the orders keep their
        // reference. It is neither logged nor removed.
        const bool named =
            NzL(d.scalar(QStringLiteral("select count(*) from orders where trader=?"), {row.nr})) > 0;
        if (named) {
            app::ShowMsg(
                QStringLiteral("На данного дизайнера оформлены некоторые заказы.\nПродавец будет помечен как "
                               "удаленный, в списке отображаться не будет"),
                app::IconInformation, app::ButtonsOk, QStringLiteral("Удаление дизайнера"));
            d.execute(QStringLiteral("update trader set Deleted=-1 where Nr=?"), {row.nr});
            result.selectNr = row.nr;
        } else {
            db::Transaction tr(d);
            d.execute(QStringLiteral("delete from trader where Nr=?"), {row.nr});
            db::LogDeletion(d, QStringLiteral("Trader"), row.nr);
            tr.commit();
            // The grid still holds the old rows here, so the row after the removed one can be
            // selected; -1 when it was the last.
            const int r = m_grid.rowOfNr(row.nr);
            const SetupRow *next = m_grid.row(r + 1);
            result.selectNr = next ? next->nr : -1;
        }
        result.deleted = true;
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable trader"), e);
    }
    return result;
}

SetupEditor::DeleteResult SetupEditor::DeleteRow(int rowIndex)
{
    DeleteResult result;
    const SetupRow *found = m_grid.row(rowIndex);
    // Nothing happens unless a view is loaded, the index is valid and NewShown() allows adding and
    // deleting here.
    if (!found || !m_loaded || !NewShown()) return result;
    // The row is copied so its fields stay valid through the dialogs below.
    const SetupRow row = *found;
    if (m_view == SetupView::Designers) return deleteDesigner(row);
    if (app::ShowMsg(QStringLiteral("Удалить ") + row.name.trimmed() + QStringLiteral(" ?"),
                     app::IconQuestion, app::ButtonsYesNo, QStringLiteral("Удаление")) != app::ResultFirst)
        return result;
    // The next row's key is taken before deleting so the caller can select it; -1 when the deleted
    // row was last.
    const SetupRow *after = m_grid.row(rowIndex + 1);
    const std::int32_t next = after ? after->nr : -1;
    db::Database &d = m_workspace.database();

    auto names = [&d](const QString &sql, std::int32_t nr) {
        QStringList list;
        auto rs = d.query(sql, {nr});
        for (; !rs->eof(); rs->moveNext())
            list << NzS(rs->value(0));
        return list;
    };
    auto refuse = [](const QString &text, const QString &title) {
        app::ShowMsg(text, app::IconCritical, app::ButtonsOk, title);
    };
    const QString refers1 = QStringLiteral("На него ссылается объект: ");
    const QString refersN = QStringLiteral("На него ссылаются объекты: ");

    QString table, logName;
    try {
        switch (m_view) {
        case SetupView::Materials:
            table = QStringLiteral("palcolor"), logName = QStringLiteral("palcolor");
            break;
        // A type is kept while any object uses it or any type names it as parent.
        case SetupView::Types: {
            table = logName = QStringLiteral("objtype");
            const QStringList objects =
                names(QStringLiteral("select Name from object where Type=? order by Name"), row.nr);
            if (!objects.isEmpty()) {
                refuse(refusal(QStringLiteral("Удаление этого типа объектов невозможно."), refers1, refersN,
                               objects),
                       QStringLiteral("Удаление типа"));
                return result;
            }
            const QStringList children =
                names(QStringLiteral("select Name from objtype where Parent=? order by Ord"), row.nr);
            if (!children.isEmpty()) {
                refuse(refusal(QStringLiteral("Удаление этого типа объектов невозможно."),
                               QStringLiteral("Он является родительским типом для "),
                               QStringLiteral("Он является родительским типом для "), children),
                       QStringLiteral("Удаление типа"));
                return result;
            }
            break;
        }
        case SetupView::Additions:
            table = logName = QStringLiteral("addition");
            break;
        case SetupView::Discounts:
            table = logName = QStringLiteral("discount");
            break;
        case SetupView::FrontMakets:
            table = QStringLiteral("hndFront"), logName = QStringLiteral("hndfront");
            break;
        case SetupView::AccGroups: {
            table = logName = QStringLiteral("AccGroup");
            const QStringList objects = names(
                QStringLiteral("select Name from object where Type=250 and Grp=? order by Name"), row.nr);
            if (!objects.isEmpty()) {
                refuse(refusal(QStringLiteral("Удаление этой группы фурнитуры невозможно."),
                               QStringLiteral("В ее состав входят объекты: "),
                               QStringLiteral("В ее состав входят объекты: "), objects),
                       QStringLiteral("Удаление группы фурнитуры"));
                return result;
            }
            break;
        }
        case SetupView::PriceLists: {
            table = logName = QStringLiteral("pricegroup");
            // The question is asked only when the list holds prices. No or Cancel aborts, and Yes
            // deletes those prices with the list.
            if (NzL(d.scalar(QStringLiteral("select count(*) from price where pricegroup=?"), {row.nr})) >
                    0 &&
                app::ShowMsg(
                    QStringLiteral("Данный прайс-лист содержит записи о ценах некоторых объектов.\nВы "
                                   "действительно хотите его удалить?"),
                    app::IconQuestion, app::ButtonsYesNoCancel,
                    QStringLiteral("Удаление прайс-листа")) != app::ResultFirst)
                return result;
            break;
        }
        case SetupView::ObjGroups: {
            table = logName = QStringLiteral("ObjGroup");
            const QStringList objects =
                names(QStringLiteral("select Name from object where Grp=? order by Name"), row.nr);
            if (!objects.isEmpty()) {
                refuse(refusal(QStringLiteral("Удаление этого гарнитура невозможно."), refers1, refersN,
                               objects),
                       QStringLiteral("Удаление гарнитура"));
                return result;
            }
            break;
        }
        case SetupView::Suites: {
            table = QStringLiteral("suite"), logName = QStringLiteral("Suite");
            const QStringList groups =
                names(QStringLiteral("select Name from ObjGroup where Suite=? order by Name"), row.nr);
            if (!groups.isEmpty()) {
                refuse(refusal(QStringLiteral("Удаление макета этого гарнитура невозможно."),
                               QStringLiteral("На него ссылается группа объектов: "),
                               QStringLiteral("На него ссылаются группы объектов: "), groups),
                       QStringLiteral("Удаление макета гарнитура"));
                return result;
            }
            break;
        }
        // The three object views delete through deleteObject, using the set flag that ClickNode
        // stored.
        case SetupView::Objects:
        case SetupView::Prices:
        case SetupView::AccPrices:
            table = QStringLiteral("object"), logName = QStringLiteral("Object");
            break;
        default:
            // Maket views delete an objmodel record that no object uses. Any other view returns
            // without deleting.
            if (!IsMaketView(m_view)) return result;
            {
                table = QStringLiteral("objmodel"), logName = QStringLiteral("ObjModel");
                const QStringList objects =
                    names(QStringLiteral("select Name from object where Model=? order by Name"), row.nr);
                if (!objects.isEmpty()) {
                    refuse(refusal(QStringLiteral("Удаление этого макета невозможно."),
                                   QStringLiteral("К нему привязан объект: "),
                                   QStringLiteral("К нему привязаны объекты: "), objects),
                           QStringLiteral("Удаление макета"));
                    return result;
                }
            }
            break;
        }

        // The dependent rows, the record and the deletion log entry are removed or written
        // together.
        db::Transaction tr(d);
        if (table == QLatin1String("object")) deleteObject(row.nr, m_set);
        if (table == QLatin1String("pricegroup"))
            d.execute(QStringLiteral("delete from price where pricegroup=?"), {row.nr});
        d.execute(QStringLiteral("delete from ") + db::quoteName(table) + QStringLiteral(" where Nr=?"),
                  {row.nr});
        db::LogDeletion(d, logName, row.nr);
        tr.commit();
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable ") + table, e);
        return result;
    }
    result.deleted = true;
    // These views ask the caller to rebuild the tree. ObjGroups selects the "psuitejoin2maket"
    // node, the others the current node.
    if (m_view == SetupView::Suites || m_view == SetupView::AccGroups || m_view == SetupView::Types) {
        result.rebuildTree = true;
        result.selectKey = m_selected;
    } else if (m_view == SetupView::ObjGroups) {
        result.rebuildTree = true;
        result.selectKey = QStringLiteral("psuitejoin2maket");
    }
    result.selectNr = next;
    return result;
}

SetupEditor::DeleteResult SetupEditor::DeleteGroupNode(const QString &rawKey)
{
    DeleteResult result;
    const QString key = rawKey.toLower();
    // Only leaves can be deleted; a node with children is refused silently.
    if (!m_tree.hasKey(key) || m_tree.childCount(key) > 0) return result;
    // The leaf is loaded first when it is not the one shown, because a non-palette leaf's contents
    // are judged by the grid's row count.
    if (m_selected != key || !m_loaded)
        if (ClickNode(key) == Click::Show) ShowView();
    if (app::ShowMsg(QStringLiteral("Удалить группу ") + m_tree.fullPath(key) + QStringLiteral(" ?"),
                     app::IconQuestion, app::ButtonsYesNoCancel,
                     QStringLiteral("Удаление группы")) != app::ResultFirst)
        return result;
    const bool palette = key.startsWith(QLatin1String("col")) && startsWithNumber(key, 3);
    db::Database &d = m_workspace.database();
    try {
        const int nr = palette ? numberIn(key, 3) : 0;
        const bool hasRows =
            palette ? NzL(d.scalar(QStringLiteral("select count(*) from palcolor where Palette=?"), {nr})) > 0
                    : m_grid.rowCount() > 0;
        if (hasRows) {
            app::ShowMsg(QStringLiteral("Удаление невозможно. Внутри группы есть элементы"),
                         app::IconCritical, app::ButtonsOk, QStringLiteral("Удаление группы"));
            return result;
        }
        // A non-palette leaf is never deleted, even when empty.
        if (!palette) return result;
        db::Transaction tr(d);
        d.execute(QStringLiteral("delete from palette where Nr=?"), {nr});
        db::LogDeletion(d, QStringLiteral("Palette"), nr);
        tr.commit();
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable palette"), e);
        return result;
    }
    result.deleted = true;
    result.rebuildTree = true;
    // After the rebuild the caller selects the deleted palette's parent; the grid is emptied
    // because its palette is gone.
    result.selectKey = m_tree.parentKey(key);
    m_loaded = false;
    m_grid.setRows({});
    return result;
}

// ---------------------------------------------------------------- choosers

std::vector<ChooserEntry> SetupEditor::MaketList(int type)
{
    // Entry 0 is "not chosen" with key 0, which ApplyMaket stores as NULL.
    std::vector<ChooserEntry> list{{kNotChosen, 0, QString()}};
    db::Database &d = m_workspace.database();
    try {
        const int kind =
            type ? int(NzL(d.scalar(QStringLiteral("select Type from objtype where Nr=?"), {type}))) : 0;
        QString where;
        QVariantList p;
        if (type) {
            int also = -1;
            // also is a second maket type listed with the type's own kind; -1 matches nothing.
            // Example: kind 7 lists makets of Types 7 and 1. With no type, every maket is listed.
            if (kind == 1) also = 2;
            if (kind == 7 || kind == 20 || kind == 25 || kind == 30) also = 1;
            where = QStringLiteral(" where Type=? or Type=?");
            p << kind << also;
        }
        auto rs = d.query(QStringLiteral("select Nr, Name, Width, Height, Depth from objmodel") + where +
                              QStringLiteral(" order by Name, Nr"),
                          p);
        for (; !rs->eof(); rs->moveNext())
            list.push_back({NzS(rs->value(1)), std::int32_t(NzL(rs->value(0))),
                            sizeText(NzD(rs->value(2)), NzD(rs->value(3)), NzD(rs->value(4)))});
        // For a given type, all Type 2 makets are appended after the sorted part, with ".x" added
        // to their names.
        if (type) {
            rs = d.query(QStringLiteral("select Nr, Name, Width, Height, Depth from objmodel where Type=2 "
                                        "order by Name, Nr"));
            for (; !rs->eof(); rs->moveNext())
                list.push_back({NzS(rs->value(1)) + QStringLiteral(".x"), std::int32_t(NzL(rs->value(0))),
                                sizeText(NzD(rs->value(2)), NzD(rs->value(3)), NzD(rs->value(4)))});
        }
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("LoadMaketList"), e);
    }
    return list;
}

// Expects entries after the first to be sorted by text, and returns 0 when nothing fits. It grows
// the compared prefix from three characters while entries keep matching. Example: [none, "Alpha",
// "Beta", "Betty"] and "Bett": "Bet" matches "Beta" at 2, then "Bett" passes "Beta" and matches
// "Betty", so 3 is returned.
int SetupEditor::ClosestName(const std::vector<ChooserEntry> &entries, const QString &name)
{
    if (entries.size() < 2 || name.isEmpty()) return 0;
    int len = int(std::min<qsizetype>(3, name.size()));
    QString probe = name.left(len);
    int chosen = 0;
    size_t i = 1;
    while (i < entries.size()) {
        const QString prefix = entries[i].text.left(len);
        const int c = prefix.compare(probe, Qt::CaseInsensitive);
        if (c < 0) {
            if (i + 1 >= entries.size()) break;
            ++i;
        } else if (c > 0) {
            // The first entry past the name is chosen only when nothing matched; then the entry
            // before it is taken.
            if (chosen == 0) chosen = int(i) - 1;
            break;
        } else {
            chosen = int(i);
            if (len >= name.size()) break;
            ++len;
            probe = name.left(len);
        }
    }
    return chosen;
}

// For every maket with an x-file, copies pictures/xfiles/<xfile>.bmp from the base path to its
// list picture path. Makets that already have a picture or have no source are skipped. Returns how
// many files were copied.
int SetupEditor::PrepareMaketPictures()
{
    const QString base = m_workspace.session().BasePath;
    int copied = 0;
    try {
        auto rs = m_workspace.database().query(QStringLiteral(
            "select Nr, xfile from objmodel where xfile is not null and xfile<>'' order by Nr"));
        std::vector<std::pair<qint64, QString>> makets;
        for (; !rs->eof(); rs->moveNext())
            makets.emplace_back(NzL(rs->value(0)), NzS(rs->value(1)).trimmed());
        // The wait indicator is shown only when there are makets to go through.
        app::WaitScope wait(m_workspace.reporter(), QStringLiteral("Загрузка рисунков X ..."),
                            !makets.empty());
        for (size_t i = 0; i < makets.size(); ++i) {
            wait.setProc(double(i + 1) / makets.size());
            const QString target = ModelListPicturePath(m_workspace.session(), int(makets[i].first));
            if (QFileInfo::exists(target)) continue;
            const QString source = QDir(base).filePath(QStringLiteral("pictures/xfiles/") + makets[i].second +
                                                       QStringLiteral(".bmp"));
            if (!QFileInfo::exists(source)) continue;
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (QFile::copy(source, target)) ++copied;
        }
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("LoadMaketList"), e);
    }
    return copied;
}

bool SetupEditor::ApplyMaket(std::int32_t object, std::int32_t model)
{
    db::Database &d = m_workspace.database();
    try {
        auto rs = d.query(QStringLiteral("select Model, Grp from object where Nr=?"), {object});
        if (rs->eof()) return false;
        // Choosing the current maket again writes nothing and returns false.
        if (NzL(rs->value(0)) == model) return false;
        const int grp = int(NzL(rs->value(1)));
        const bool isTemplate =
            IsSet(d.scalar(QStringLiteral("select Template from ObjGroup where Nr=?"), {grp}));
        db::Transaction tr(d);
        d.execute(QStringLiteral("update object set Model=?, dtchange=?, NeedReCalc=-1 where Nr=?"),
                  {nullable(model), db::now(), object});
        // When the object's group is a template, the objects whose Template is this object get the
        // same maket and are marked for recalculation too.
        if (isTemplate)
            d.execute(QStringLiteral("update object set Model=?, dtchange=?, NeedReCalc=-1 where Template=?"),
                      {nullable(model), db::now(), object});
        tr.commit();
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable object"), e);
        return false;
    }
    return true;
}

std::vector<ChooserEntry> SetupEditor::XFileList(bool doorHandles,
                                                 const std::function<void(const QString &)> &prepare)
{
    std::vector<ChooserEntry> list{{kNotChosen, 0, QString()}};
    const QString base = m_workspace.session().BasePath;
    const QString sub = doorHandles ? QStringLiteral("xfiles/doorhandles") : QStringLiteral("xfiles");
    const QDir dir(QDir(base).filePath(sub));
    const QString pictures = QDir(base).filePath(doorHandles ? QStringLiteral("pictures/xfiles/doorhandles")
                                                             : QStringLiteral("pictures/xfiles"));
    QStringList files;
    // Lists the .x files in name order, ignoring case, without the extension; a file named just
    // ".x" is left out.
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (fi.fileName().toLower().endsWith(QLatin1String(".x")) && fi.fileName().size() > 2)
            files << fi.fileName().chopped(2);
    db::Database &d = m_workspace.database();
    app::WaitScope wait(m_workspace.reporter(), QStringLiteral("Загрузка списка x-файлов ..."),
                        !files.isEmpty());
    try {
        QSet<QString> known;
        // Only the free mesh folder is matched against objmodel. Door handles are listed but never
        // registered.
        if (!doorHandles) {
            auto rs = d.query(QStringLiteral("select xfile from objmodel where xfile is not null"));
            for (; !rs->eof(); rs->moveNext())
                known.insert(NzS(rs->value(0)).trimmed().toLower());
            // New makets take keys counting up from the current largest Nr.
            m_nextModelNr = NzL(d.scalar(QStringLiteral("select max(Nr) from objmodel")));
        }
        for (int i = 0; i < files.size(); ++i) {
            const QString &f = files.at(i);
            // prepare is called only for files that still lack their .bmp picture.
            if (prepare && !QFileInfo::exists(QDir(pictures).filePath(f + QStringLiteral(".bmp")))) {
                m_workspace.reporter().begin(QStringLiteral("Подготовка ") + f + QStringLiteral(" ..."));
                prepare(f);
            }
            wait.setProc(double(i + 1) / files.size());
            list.push_back({f, 0, QString()});
            if (doorHandles || known.contains(f.toLower())) continue;
            // A new free mesh gets its maket once; the next scan finds it by its file.
            const qint64 nr = ++m_nextModelNr;
            // A new maket is named after its file, uses Type 2 and PlaceHeight 820, and is written
            // at once, outside any transaction.
            d.execute(QStringLiteral("insert into objmodel (Nr, Name, xfile, Type, PlaceHeight, dtchange) "
                                     "values (?, ?, ?, 2, 820, ?)"),
                      {nr, f, f, db::now()});
            known.insert(f.toLower());
        }
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("LoadXFileList"), e);
    }
    return list;
}

bool SetupEditor::ApplyXFile(std::int32_t model, const QString &file)
{
    // Choosing "not chosen" clears xfile to NULL.
    const QString value = file == kNotChosen ? QString() : file;
    db::Database &d = m_workspace.database();
    try {
        auto rs = d.query(QStringLiteral("select xfile, Type from objmodel where Nr=?"), {model});
        if (rs->eof()) return false;
        // Equal names apart from case and surrounding blanks count as unchanged.
        if (NzS(rs->value(0)).trimmed().toLower() == value.toLower()) return false;
        const bool freeMesh = NzL(rs->value(1)) == 2;
        db::Transaction tr(d);
        // Only the file changes: the maket keeps its dtchange.
        d.execute(QStringLiteral("update objmodel set xfile=? where Nr=?"), {nullText(value), model});
        // When a Type 2 maket gets another file, every object using it is marked for
        // recalculation.
        if (freeMesh)
            d.execute(QStringLiteral("update object set NeedReCalc=-1, dtchange=? where Model=?"),
                      {db::now(), model});
        tr.commit();
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable objmodel"), e);
        return false;
    }
    return true;
}

std::vector<ChooserEntry> SetupEditor::ParentTypeList(int type)
{
    // Entry 0 has empty text and key 0, meaning "no parent". The type itself, joined types and
    // hidden types are left out.
    std::vector<ChooserEntry> list{{QString(), 0, QString()}};
    try {
        auto rs = m_workspace.database().query(
            QStringLiteral("select Nr, Name from objtype where Nr<>? and coalesce(joined2suites,0)=0 and "
                           "coalesce(unvisibleinlist,0)=0 order by Ord, Nr"),
            {type});
        for (; !rs->eof(); rs->moveNext())
            list.push_back({NzS(rs->value(1)), std::int32_t(NzL(rs->value(0))), QString()});
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("LoadTypeList"), e);
    }
    return list;
}

bool SetupEditor::ApplyParentType(int type, int parent)
{
    db::Database &d = m_workspace.database();
    try {
        // An unchanged parent writes nothing and returns false.
        if (NzL(d.scalar(QStringLiteral("select Parent from objtype where Nr=?"), {type})) == parent)
            return false;
        // A type under one of its own children would leave both out of the tree.
        for (int p = parent, depth = 0; p && depth < 64; ++depth) {
            // The walk climbs from the new parent through at most 64 ancestors. Example: giving
            // type 5 the parent 3 while 3's parent is 5 reaches 5 and is refused.
            if (p == type) {
                app::ShowMsg(QStringLiteral("Тип нельзя подчинить его собственному подчинённому типу."),
                             app::IconCritical, app::ButtonsOk, QStringLiteral("Тип-родитель"));
                return false;
            }
            p = int(NzL(d.scalar(QStringLiteral("select Parent from objtype where Nr=?"), {p})));
        }
        d.execute(QStringLiteral("update objtype set Parent=?, dtchange=? where Nr=?"),
                  {nullable(parent), db::now(), type});
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable objtype"), e);
        return false;
    }
    // The types are renumbered so Ord follows the new tree.
    RenumberTypes();
    return true;
}

std::vector<ChooserEntry> SetupEditor::SuiteList()
{
    std::vector<ChooserEntry> list{{kNotChosen, 0, QString()}};
    try {
        auto rs =
            m_workspace.database().query(QStringLiteral("select Nr, Name from suite order by Name, Nr"));
        for (; !rs->eof(); rs->moveNext())
            list.push_back({NzS(rs->value(1)), std::int32_t(NzL(rs->value(0))), QString()});
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("LoadSuiteList"), e);
    }
    return list;
}

bool SetupEditor::ApplySuite(int group, int suite)
{
    db::Database &d = m_workspace.database();
    try {
        auto rs = d.query(QStringLiteral("select Suite from ObjGroup where Nr=?"), {group});
        // A missing group or an unchanged suite returns false. Otherwise every object of the group
        // is marked for recalculation.
        if (rs->eof() || NzL(rs->value(0)) == suite) return false;
        db::Transaction tr(d);
        d.execute(QStringLiteral("update ObjGroup set Suite=?, dtchange=? where Nr=?"),
                  {nullable(suite), db::now(), group});
        d.execute(QStringLiteral("update object set NeedReCalc=-1, dtchange=? where Grp=?"),
                  {db::now(), group});
        tr.commit();
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable ObjGroup"), e);
        return false;
    }
    return true;
}

std::vector<ChooserEntry> SetupEditor::GroupList(int group)
{
    // The group itself is left out so it cannot be put inside itself.
    std::vector<ChooserEntry> list{{kNotChosen, 0, QString()}};
    try {
        auto rs = m_workspace.database().query(
            QStringLiteral("select Nr, Name from ObjGroup where Nr<>? order by Name, Nr"), {group});
        for (; !rs->eof(); rs->moveNext())
            list.push_back({NzS(rs->value(1)), std::int32_t(NzL(rs->value(0))), QString()});
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("LoadGroupList"), e);
    }
    return list;
}

bool SetupEditor::ApplyInGroup(int group, int inGroup)
{
    db::Database &d = m_workspace.database();
    try {
        auto rs = d.query(QStringLiteral("select InGroup from ObjGroup where Nr=?"), {group});
        // A missing group, an unchanged value or the group itself returns false.
        if (rs->eof() || NzL(rs->value(0)) == inGroup || inGroup == group) return false;
        d.execute(QStringLiteral("update ObjGroup set InGroup=?, dtchange=? where Nr=?"),
                  {nullable(inGroup), db::now(), group});
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable ObjGroup"), e);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- prices and colours

void SetupEditor::removeDuplicatePrices(std::int32_t object)
{
    // Keeps only the lowest-rowid price row of this object in the current list. Runs inside the
    // caller's transaction.
    db::Database &d = m_workspace.database();
    const QVariant first = d.scalar(
        QStringLiteral("select rowid from price where pricegroup=? and object=? order by rowid limit 1"),
        {m_priceList, object});
    if (!first.isNull())
        d.execute(QStringLiteral("delete from price where pricegroup=? and object=? and rowid<>?"),
                  {m_priceList, object, first});
}

bool SetupEditor::CommitPrice(std::int32_t object, const QString &typed)
{
    // Both the locale decimal separator and a comma become a dot, and blanks are removed. The
    // leading "0" lets ".5" parse. Example: "1 234,5" becomes "01234.5", which is 1234.5.
    QString text = typed.trimmed();
    QVariant value(QMetaType::fromType<double>());
    if (!text.isEmpty()) {
        text.replace(app::DecimalSep(), QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        text.remove(QLatin1Char(' '));
        bool ok = false;
        const double v = (QStringLiteral("0") + text).toDouble(&ok);
        if (!ok || !std::isfinite(v) || text.startsWith(QLatin1Char('+'))) {
            app::ShowMsg(QStringLiteral("Цена должна быть числом: ") + typed, app::IconCritical,
                         app::ButtonsOk, QStringLiteral("Цена"));
            return false;
        }
        if (text.startsWith(QLatin1Char('-')) || v < 0) {
            app::ShowMsg(QStringLiteral("Цена не может быть отрицательной"), app::IconCritical,
                         app::ButtonsOk, QStringLiteral("Цена"));
            return false;
        }
        if (v > 1e9) {
            app::ShowMsg(QStringLiteral("Слишком большая цена: ") + typed, app::IconCritical, app::ButtonsOk,
                         QStringLiteral("Цена"));
            return false;
        }
        // A zero price is stored as NULL, like an empty entry.
        if (v != 0) value = v;
    }
    db::Database &d = m_workspace.database();
    try {
        auto rs = d.query(QStringLiteral("select rowid, Price from price where pricegroup=? and object=? "
                                         "order by rowid limit 1"),
                          {m_priceList, object});
        const QVariant stored = rs->eof() ? QVariant() : rs->value(1);
        const bool storedEmpty = stored.isNull() || NzD(stored) == 0;
        // Prices are compared as float, so tiny double differences count as the same price. NULL
        // and 0 count as equal. Example: a stored 0 and an empty entry write nothing.
        if (value.isNull() ? storedEmpty : (!storedEmpty && float(NzD(stored)) == float(value.toDouble())))
            return false; // the same price again: nothing written, dtchange stays
        db::Transaction tr(d);
        // The first price row is updated or a new one is inserted; any further rows for the object
        // in this list are then removed.
        if (rs->eof())
            d.execute(
                QStringLiteral("insert into price (pricegroup, object, Price, dtchange) values (?, ?, ?, ?)"),
                {m_priceList, object, value, db::now()});
        else
            d.execute(QStringLiteral("update price set Price=?, dtchange=? where rowid=?"),
                      {value, db::now(), rs->value(0)});
        removeDuplicatePrices(object);
        tr.commit();
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable price"), e);
        return false;
    }
    return true;
}

bool SetupEditor::ReloadPriceRow(std::int32_t object)
{
    // Refreshes one grid row from the object's first price row after an edit. The accessory price
    // view has no currency column, so only its price cell changes.
    if (m_view != SetupView::Prices && m_view != SetupView::AccPrices) return false;
    const int r = m_grid.rowOfNr(object);
    const SetupRow *old = m_grid.row(r);
    if (!old) return false;
    SetupRow row = *old;
    try {
        auto rs =
            m_workspace.database().query(QStringLiteral("select Price, CurrencyType from price where "
                                                        "pricegroup=? and object=? order by rowid limit 1"),
                                         {m_priceList, object});
        row.price = rs->eof() ? QVariant() : rs->value(0);
        row.currency = rs->eof() ? 0 : int(NzL(rs->value(1)));
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("LoadView"), e);
        return false;
    }
    row.cells[2] = row.price.isNull() ? QString() : QString::number(NzD(row.price), 'f', 2);
    if (m_view == SetupView::Prices) row.cells[3] = currencyText(row.currency);
    m_grid.replaceRow(r, std::move(row));
    return true;
}

bool SetupEditor::SetCurrency(std::int32_t object, int currency)
{
    // Only 0 to 2 are accepted, and 0 is stored as NULL. With no price row, currency 0 writes
    // nothing.
    if (currency < 0 || currency > 2) return false;
    db::Database &d = m_workspace.database();
    try {
        auto rs =
            d.query(QStringLiteral("select rowid, CurrencyType from price where pricegroup=? and object=? "
                                   "order by rowid limit 1"),
                    {m_priceList, object});
        if (rs->eof() ? currency == 0 : NzL(rs->value(1)) == currency) return false;
        const QVariant stored = currency ? QVariant(currency) : QVariant(QMetaType::fromType<int>());
        db::Transaction tr(d);
        if (rs->eof())
            d.execute(
                QStringLiteral(
                    "insert into price (pricegroup, object, CurrencyType, dtchange) values (?, ?, ?, ?)"),
                {m_priceList, object, stored, db::now()});
        else
            d.execute(QStringLiteral("update price set CurrencyType=?, dtchange=? where rowid=?"),
                      {stored, db::now(), rs->value(0)});
        removeDuplicatePrices(object);
        tr.commit();
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable price"), e);
        return false;
    }
    return true;
}

bool SetupEditor::SetTypeColor(int type, qint64 rgb)
{
    try {
        // The colour goes to the type and its direct children, not to deeper ones; bits above 24
        // are dropped.
        m_workspace.database().execute(
            QStringLiteral("update objtype set dtchange=?, Color=? where Nr=? or Parent=?"),
            {db::now(), rgb & 0xFFFFFF, type, type});
    } catch (const db::DbError &e) {
        reportFailure(QStringLiteral("UpdateTable objtype"), e);
        return false;
    }
    return true;
}

} // namespace catalogue
