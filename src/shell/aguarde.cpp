#include "aguarde.h"

#include "Cores.h"
#include "EGauge.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

namespace {

const QSize kTamanho(386, 90);

// The overlay's own shape: a light rounded panel; around it the window is transparent.
QPixmap desenhaPainel()
{
    QPixmap figura(kTamanho);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath caminho;
    caminho.addRoundedRect(QRectF(1.5, 1.5, kTamanho.width() - 3, kTamanho.height() - 3), 12, 12);
    QLinearGradient gradiente(0, 0, 0, kTamanho.height());
    gradiente.setColorAt(0, QColor(250, 250, 250));
    gradiente.setColorAt(1, QColor(214, 222, 230));
    p.fillPath(caminho, gradiente);
    p.setPen(QPen(QColor(120, 130, 140), 1.5));
    p.drawPath(caminho);
    return figura;
}

}  // namespace

Tfrmaguarde::Tfrmaguarde(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmaguarde"));
    setFixedSize(kTamanho);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowOpacity(220.0 / 255.0);

    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->setGeometry(QRect(QPoint(0, 0), kTamanho));
    Img->setPixmap(desenhaPainel());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(14, 25, 36, 36);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));

    pST = new QLabel(QStringLiteral("Aguarde..."), this);
    pST->setObjectName(QStringLiteral("pST"));
    pST->setGeometry(56, 8, 316, 66);
    pST->setAlignment(Qt::AlignCenter);
    pST->setWordWrap(true);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(16);
    fonte.setBold(true);
    pST->setFont(fonte);
    QPalette cores = pST->palette();
    cores.setColor(QPalette::WindowText, Qt::black);
    pST->setPalette(cores);

    PROGRESS = new TEvGauge(this);
    PROGRESS->setObjectName(QStringLiteral("PROGRESS"));
    PROGRESS->SetAutoSize(false);
    PROGRESS->SetBevelStyle(TEvGaugeBevel::bvNone);
    PROGRESS->SetBoxColor(CorDeTColor(0x00FF80));
    PROGRESS->SetColor(CorDeTColor(0x808040));
    PROGRESS->SetGaugeStyle(TEvGaugeStyle::gsBar);
    PROGRESS->SetMargin(0);
    PROGRESS->SetMaxValue(1);
    PROGRESS->SetProgress(0);
    PROGRESS->setGeometry(52, 80, 283, 4);
}

void Tfrmaguarde::showEvent(QShowEvent *event)
{
    PROGRESS->setVisible(PROGRESS->MaxValue() != 1);
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
    QDialog::showEvent(event);
}
