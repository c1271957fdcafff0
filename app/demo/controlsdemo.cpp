// A dialog with the program's picture buttons and numeric fields, for looking at them.
// Usage: zolvik_controls_demo [--msgbox | --wait | --splash]
#include "button.h"
#include "digit.h"
#include "fmsgbox.h"
#include "fsplash.h"
#include "fwait.h"
#include "utilities.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

// Draws a 20×20 picture for the buttons: a filled rectangle with one vertical line across it,
// outlined in a darker shade of the given colour so its edge stays visible on a light fill.
static QPixmap demoPicture(const QColor &c)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::white); // the mask colour: drawn transparent
    QPainter p(&pm);
    p.setPen(c.darker(150));
    p.setBrush(c);
    p.drawRect(2, 4, 15, 12);
    p.drawLine(5, 4, 5, 16);
    return pm;
}

// With a first argument of --msgbox, --splash or --wait, only that one window is shown; any other
// argument, or none, falls through to the dialog of buttons and numeric fields.
int main(int argc, char **argv)
{
    QApplication a(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Runs before any mode is chosen, since both the --msgbox mode and the drop-down button's
    // handler call app::ShowMsg.
    installMessageBox();

    if (mode == QLatin1String("--msgbox")) {
        // The zero-delay timer runs the message once the event loop has started; qApp->quit() runs
        // only after ShowMsg returns, so the run ends with the message.
        QTimer::singleShot(0, [] {
            app::ShowMsg("Заказ изменён.\nСохранить изменения перед закрытием?", app::IconQuestion,
                         app::ButtonsYesNoCancel, QString());
            qApp->quit();
        });
        return a.exec();
    }
    if (mode == QLatin1String("--splash")) {
        fSplash s;
        s.setVersion(1, 0, 3);
        s.show();
        return a.exec();
    }
    if (mode == QLatin1String("--wait")) {
        fWait w;
        w.L()->setText("Упаковка базы данных...");
        w.show();
        w.SetProc(0.42);
        return a.exec();
    }

    QDialog d;
    d.setWindowTitle("Zolvik — элементы управления");
    auto *grid = new QGridLayout(&d);
    int row = 0;
    // The label goes in column 0 only for column 1; a column-2 widget shares the row of the
    // column-1 widget just added. row is captured by reference, so each ++row below starts the
    // next pair.
    const auto add = [&](const QString &label, QWidget *w, int col = 1) {
        if (col == 1) grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(w, row, col);
    };

    // Each row pairs a button in one state with a variant of it in column 2, such as the same
    // style forced into the pointed-at look by setMouseIn(1).
    auto *flat = new Button("Плоская");
    flat->setToolTip("Кнопка в плоском виде");
    add("Style 0", flat);
    auto *flatHover = new Button("Под указателем");
    flatHover->setMouseIn(1);
    add("", flatHover, 2);
    ++row;

    auto *pic = new Button("С картинкой");
    pic->setPicture(demoPicture(QColor(90, 150, 220)));
    add("Picture", pic);
    auto *picAbove = new Button("Сверху");
    picAbove->setPicture(demoPicture(QColor(220, 140, 60)));
    picAbove->setPicturePosition(Button::PictureAbove);
    picAbove->setMinimumHeight(50);
    add("", picAbove, 2);
    ++row;

    auto *grad = new Button(" OK");
    grad->setStyle(Button::Gradient);
    add("Style 3", grad);
    auto *gradHover = new Button("Отмена");
    gradHover->setStyle(Button::Gradient);
    gradHover->setMouseIn(1);
    add("", gradHover, 2);
    ++row;

    auto *toggle = new Button("Привязка к сетке");
    toggle->setStyle(Button::Toggle);
    toggle->setChecked(true);
    add("Style 4", toggle);
    auto *toggleOff = new Button("Размеры");
    toggleOff->setStyle(Button::Toggle);
    add("", toggleOff, 2);
    ++row;

    auto *disabled = new Button("Недоступна");
    disabled->setPicture(demoPicture(QColor(90, 150, 220)));
    disabled->setEnabled(false);
    add("Disabled", disabled);
    auto *disabledGrad = new Button("Недоступна");
    disabledGrad->setStyle(Button::Gradient);
    disabledGrad->setEnabled(false);
    add("", disabledGrad, 2);
    ++row;

    auto *drop = new Button("Создание");
    drop->setDropDown(true);
    add("DropDown", drop);
    auto *dropLit = new Button("Вид");
    dropLit->setDropDown(true);
    dropLit->setMouseIn(1);
    add("", dropLit, 2);
    ++row;

    // The four fields differ in decimal places (1, 2, 0, 3); values with a fraction are passed
    // through app::FromDotDecimal instead of being typed directly.
    auto *width = new Digit;
    width->setDecimalPart(1);
    width->setText("60");
    add("Ширина, см (1 знак)", width);
    auto *price = new Digit;
    price->setDecimalPart(2);
    price->setText(app::FromDotDecimal("-1234.5"));
    add("", price, 2);
    ++row;
    auto *count = new Digit;
    count->setDecimalPart(0);
    // Zero decimals together with a maximum length of 3 characters.
    count->setMaxLength(3);
    count->setText("12");
    add("Количество (0 знаков)", count);
    auto *rate = new Digit;
    rate->setDecimalPart(3);
    rate->setText(app::FromDotDecimal("0.125"));
    add("", rate, 2);
    ++row;

    auto *ok = new Button(" OK");
    ok->setStyle(Button::Gradient);
    ok->setFixedSize(73, 25);
    auto *cancel = new Button("Отмена");
    cancel->setStyle(Button::Gradient);
    cancel->setFixedSize(73, 25);
    // OK and Cancel close the dialog. Qt quits by default when the last window closes, so the
    // a.exec() at the end then returns.
    QObject::connect(ok, &Button::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &Button::clicked, &d, &QDialog::reject);
    // The drop-down part of this button signals dropDownClicked, apart from the clicked signal
    // that OK and Cancel use.
    QObject::connect(drop, &Button::dropDownClicked,
                     [] { app::ShowMsg("Выпадающая часть кнопки", app::IconInformation, app::ButtonsOk); });
    grid->addWidget(ok, row, 1, Qt::AlignRight);
    grid->addWidget(cancel, row, 2, Qt::AlignLeft);
    grid->setColumnMinimumWidth(1, 160);
    grid->setColumnMinimumWidth(2, 160);
    d.show();
    // Focus is set after show() so that it lands on the first numeric field.
    width->setFocus();
    return a.exec();
}
