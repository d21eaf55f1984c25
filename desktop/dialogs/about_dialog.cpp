// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "about_dialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QScreen>

#include "dialog_layout.h"
#include "platform/system_information.h"
#include "tolmark_identity.h"
#include "window_data.h"

namespace tolmark {

namespace {

constexpr QSize kPictureSize(104, 90);

// A desktop palette whose window is darker than its text.
bool isDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() <
           palette.color(QPalette::WindowText).lightnessF();
}

// The etched separator above the buttons: a grey line with a white one just under it; on a
// dark palette, the palette's own shadow and light lines.
class EtchedLine : public QWidget {
  public:
    explicit EtchedLine(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        // Both ends and rows in the dialog's coordinates, shifted to this widget's origin.
        const QPoint origin = pos();
        QPainter painter(this);
        const int greyLeft = twipsToPixels(90), greyTop = twipsToPixels(2445);
        const int whiteLeft = twipsToPixels(105), whiteTop = twipsToPixels(2460);
        const int right = twipsToPixels(5654);
        const bool dark = isDarkPalette(palette());
        painter.fillRect(QRect(greyLeft, greyTop, right - greyLeft, 1).translated(-origin),
                         dark ? palette().color(QPalette::Dark) : QColor(0x80, 0x80, 0x80));
        painter.fillRect(QRect(whiteLeft, whiteTop, right - whiteLeft, 2).translated(-origin),
                         dark ? palette().color(QPalette::Light) : QColor(Qt::white));
    }
};

// Stands in for the About picture when the program was built without its resources.
QPixmap placeholderPicture() {
    QPixmap picture(kPictureSize);
    picture.fill(QColor(0x20, 0x30, 0x58));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const struct {
        QPointF centre;
        qreal radius;
        QColor colour;
    } coins[] = {
        {{34, 50}, 24, QColor(0xd4, 0xa0, 0x17)},  // Galleon
        {{66, 38}, 18, QColor(0xc0, 0xc0, 0xc8)},  // Sickle
        {{78, 66}, 13, QColor(0xb0, 0x6a, 0x30)},  // Knut
    };
    for (const auto& coin : coins) {
        QRadialGradient shine(coin.centre - QPointF(coin.radius / 3, coin.radius / 3),
                              coin.radius * 1.4);
        shine.setColorAt(0, coin.colour.lighter(150));
        shine.setColorAt(1, coin.colour.darker(130));
        painter.setBrush(shine);
        painter.setPen(QPen(coin.colour.darker(170), 1.5));
        painter.drawEllipse(coin.centre, coin.radius, coin.radius);
    }
    return picture;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      picture_(new QLabel(this)),
      okButton_(new QPushButton(QStringLiteral("OK"), this)),
      systemInfoButton_(new QPushButton(QStringLiteral("&System Info..."), this)),
      separator_(new EtchedLine(this)),
      description_(new QLabel(this)),
      title_(new QLabel(this)),
      version_(new QLabel(this)),
      disclaimer_(new QLabel(this)),
      starter_(platform::startSystemInformation) {
    setObjectName(QStringLiteral("frmAbout"));
    // The main window's font, which the texts are laid out for, not the desktop's.
    setFont(dialogs::windowFont(font()));
    setModal(false);
    setFixedSize(twipsToPixels(kAboutWidthTwips), twipsToPixels(kAboutHeightTwips));

    picture_->setObjectName(QStringLiteral("picIcon"));
    picture_->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picture_->setAlignment(Qt::AlignCenter);
    QPixmap picture(QStringLiteral(":/tolmark/about.png"));
    if (picture.isNull()) {
        picture = placeholderPicture();
    }
    picture_->setPixmap(picture);
    // Sized to its picture, with the sunken border around it.
    const int border = picture_->frameWidth();
    picture_->setGeometry(twipsToPixels(120), twipsToPixels(120), picture.width() + 2 * border,
                          picture.height() + 2 * border);
    picture_->setAccessibleName(QStringLiteral("Coins"));

    okButton_->setObjectName(QStringLiteral("cmdOK"));
    okButton_->setGeometry(twipsRect(4245, 2625, 1260, 345));
    okButton_->setDefault(true);

    systemInfoButton_->setObjectName(QStringLiteral("cmdSysInfo"));
    systemInfoButton_->setGeometry(twipsRect(4260, 3075, 1245, 345));
    systemInfoButton_->setAccessibleName(QStringLiteral("System Info..."));

    separator_->setObjectName(QStringLiteral("Line1"));
    separator_->setGeometry(twipsToPixels(90), twipsToPixels(2445),
                            twipsToPixels(5654) - twipsToPixels(90), 3);

    description_->setObjectName(QStringLiteral("lblDescription"));
    description_->setGeometry(twipsRect(1890, 1125, 3045, 1170));
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description_->setText(QString::fromLatin1(kAboutDescription));

    title_->setObjectName(QStringLiteral("lblTitle"));
    title_->setGeometry(twipsRect(1890, 240, 3045, 480));
    title_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(8.25);
    titleFont.setBold(true);
    title_->setFont(titleFont);

    version_->setObjectName(QStringLiteral("lblVersion"));
    version_->setGeometry(twipsRect(1770, 780, 3165, 225));
    version_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    disclaimer_->setObjectName(QStringLiteral("lblDisclaimer"));
    disclaimer_->setGeometry(twipsRect(255, 2625, 3870, 825));
    disclaimer_->setWordWrap(true);
    disclaimer_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    disclaimer_->setText(QString::fromLatin1(kAboutDisclaimer));

    // Tab order by the tab indices; only the two buttons take the focus.
    QWidget* const tabOrder[] = {okButton_,   picture_, systemInfoButton_, description_,
                                 disclaimer_, title_,   version_};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    connect(okButton_, &QPushButton::clicked, this, &QDialog::close);
    connect(systemInfoButton_, &QPushButton::clicked, this, &AboutDialog::startSystemInformation);

    applyTextColours();
    showTitleAndVersion();
    placeOnScreen();
    okButton_->setFocus();
}

// The title, the description and the warning are black on a light palette; on a dark one
// they take the palette's text colour, which black would all but vanish into.
void AboutDialog::applyTextColours() {
    for (QLabel* label : {title_, description_, disclaimer_}) {
        QPalette colours = palette();
        if (!isDarkPalette(colours)) colours.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(colours);
    }
}

void AboutDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && title_) applyTextColours();
}

void AboutDialog::showTitleAndVersion() {
    const QString title = QString::fromLatin1(dialogs::kApplicationTitle);
    setWindowTitle(QStringLiteral("About ") + title);
    version_->setText(QStringLiteral("Version ") + QString::number(kVersionMajor) +
                      QStringLiteral(".") + QString::number(kVersionMinor) + QStringLiteral(".") +
                      QString::number(kVersionRevision));
    // A screen reader reads a dialog's lines of three words or more as it opens: the version
    // line's spoken name says whose version it is.
    version_->setAccessibleName(title + u' ' + version_->text());
    title_->setText(title);
}

// The window's geometry, inside its frame, starts 2340, 1935 twips from the screen's top-left
// corner.
void AboutDialog::placeOnScreen() {
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint(0, 0);
    setGeometry(QRect(
        origin + QPoint(twipsToPixels(kAboutLeftTwips), twipsToPixels(kAboutTopTwips)), size()));
}

void AboutDialog::startSystemInformation() {
    bool started = false;
    try {
        started = starter_ && starter_();
    } catch (...) {
        started = false;  // any failure on the way means the tool is unavailable
    }
    if (!started) {
        asker_(this, {QMessageBox::NoIcon, QString::fromLatin1(dialogs::kApplicationTitle),
                      QString::fromLatin1(kSystemInformationUnavailable), QMessageBox::Ok,
                      QMessageBox::Ok});
    }
}

}  // namespace tolmark
