#include "app/formmain.h"

#include "app/aboutbox.h"
#include "app/emplacement.h"
#include "app/glyphes.h"
#include "data/dialogues.h"
#include "data/fichierini.h"
#include "instrument/session.h"
#include "instrument/tvc.h"
#include "modes/bodeform.h"
#include "modes/multimetreform.h"
#include "modes/oscilloform.h"
#include "sim/oscillosimule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TFormMain* FormMain = nullptr;

namespace {

const QString NonTrouve = QStringLiteral("Oscilloscope non trouvé");

QToolButton* GrandBouton(QWidget* parent, const char* nom, const QString& texte,
                         const QIcon& glyphe, const QString& hint = {}) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setText(texte);
    b->setIcon(glyphe);
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumSize(96, 64);
    b->setAutoRaise(true);
    b->setStatusTip(PartieLongue(hint));
    return b;
}

} // namespace

QString PartieLongue(const QString& hint) {
    const qsizetype k = hint.indexOf(QChar('|'));
    return k < 0 ? hint : hint.mid(k + 1);
}

TFormMain::TFormMain(std::unique_ptr<TTvc> tvc, QWidget* parent)
    : QWidget(parent), tvc_(std::move(tvc)) {
    FormMain = this;
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Acquisition avec Ondaxis (oscilloscopes Tektronix)"));
    if (tvc_) session_ = std::make_unique<TSessionInstrument>(*tvc_, fichierDebug);

    auto* principal = new QVBoxLayout(this);
    BoutonPanel = new QWidget(this);
    BoutonPanel->setObjectName(QStringLiteral("BoutonPanel"));
    auto* bandeau = new QHBoxLayout(BoutonPanel);
    bandeau->setContentsMargins(0, 0, 0, 0);
    MultBtn = GrandBouton(
        BoutonPanel, "MultBtn", QStringLiteral("Multimètre"), DessineGlyphe(TGlyphe::Multimetre),
        QStringLiteral("|Acquisition  en point par point fonction de la fréquence "));
    OscBtn = GrandBouton(BoutonPanel, "OscBtn", QStringLiteral("Oscilloscope"),
                         DessineGlyphe(TGlyphe::Oscilloscope),
                         QStringLiteral("|Acquisition des courbes de l'oscilloscope"));
    BodeBtn =
        GrandBouton(BoutonPanel, "BodeBtn", QStringLiteral("Bode"), DessineGlyphe(TGlyphe::Bode),
                    QStringLiteral("|Acquisition  en point par point fonction de la fréquence "));
    AboutBtn = GrandBouton(BoutonPanel, "AboutBtn", QStringLiteral("A propos..."),
                           style()->standardIcon(QStyle::SP_MessageBoxInformation));
    ExitBtn = GrandBouton(BoutonPanel, "ExitBtn", QStringLiteral("Quitter"),
                          style()->standardIcon(QStyle::SP_DialogCloseButton));
    for (QToolButton* b : {MultBtn, OscBtn, BodeBtn, AboutBtn, ExitBtn})
        bandeau->addWidget(b);
    bandeau->addStretch();
    principal->addWidget(BoutonPanel);

    TekVisaGB = new QGroupBox(QStringLiteral("TekVisa"), this);
    TekVisaGB->setObjectName(QStringLiteral("TekVisaGB"));
    auto* gb = new QVBoxLayout(TekVisaGB);
    auto* ligne = new QHBoxLayout;
    FindBtn = new QPushButton(QStringLiteral("Chercher"), TekVisaGB);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    FindBtn->setStatusTip(PartieLongue(QStringLiteral("Chercher les oscilloscopes Tektronix")));
    TekVisaList = new QComboBox(TekVisaGB);
    TekVisaList->setObjectName(QStringLiteral("TekVisaList"));
    TekVisaList->setEditable(true);
    TekVisaList->setInsertPolicy(QComboBox::NoInsert);
    TekVisaList->setMinimumWidth(320);
    TekVisaList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ConnectBtn = new QPushButton(QStringLiteral("Connexion"), TekVisaGB);
    ConnectBtn->setObjectName(QStringLiteral("ConnectBtn"));
    ConnectBtn->setStatusTip(
        PartieLongue(QStringLiteral("Connecter l'oscilloscope ci contre à l'ordinateur")));
    ConnectBtn->hide();
    ligne->addWidget(FindBtn);
    ligne->addWidget(TekVisaList, 1);
    ligne->addWidget(ConnectBtn);
    gb->addLayout(ligne);

    // Bench generator of the simulated oscilloscope, shown only when the
    // session is open on it.
    GenerateurGB = new QGroupBox(QStringLiteral("Générateur"), TekVisaGB);
    GenerateurGB->setObjectName(QStringLiteral("GenerateurGB"));
    auto* gen = new QFormLayout(GenerateurGB);
    FrequenceEdit = new QDoubleSpinBox(GenerateurGB);
    FrequenceEdit->setObjectName(QStringLiteral("FrequenceEdit"));
    FrequenceEdit->setDecimals(1);
    FrequenceEdit->setRange(0.1, 10e6);
    FrequenceEdit->setSuffix(QStringLiteral(" Hz"));
    FrequenceEdit->setStepType(QAbstractSpinBox::AdaptiveDecimalStepType);
    FrequenceEdit->setStatusTip(QStringLiteral("Fréquence du générateur simulé (voie CH1)"));
    AmplitudeEdit = new QDoubleSpinBox(GenerateurGB);
    AmplitudeEdit->setObjectName(QStringLiteral("AmplitudeEdit"));
    AmplitudeEdit->setDecimals(3);
    AmplitudeEdit->setRange(0, 50);
    AmplitudeEdit->setSuffix(QStringLiteral(" V"));
    AmplitudeEdit->setStepType(QAbstractSpinBox::AdaptiveDecimalStepType);
    AmplitudeEdit->setStatusTip(QStringLiteral("Amplitude crête du générateur simulé"));
    gen->addRow(QStringLiteral("Fréquence"), FrequenceEdit);
    gen->addRow(QStringLiteral("Amplitude"), AmplitudeEdit);
    GenerateurGB->hide();
    gb->addWidget(GenerateurGB);
    gb->addStretch();

    AidePanel = new QLabel(TekVisaGB);
    AidePanel->setObjectName(QStringLiteral("AidePanel"));
    AidePanel->setFrameShape(QFrame::StyledPanel);
    AidePanel->setFrameShadow(QFrame::Sunken);
    AidePanel->setMinimumHeight(22);
    gb->addWidget(AidePanel);
    principal->addWidget(TekVisaGB, 1);
    resize(620, 260);

    connect(FindBtn, &QPushButton::clicked, this, &TFormMain::FindBtnClick);
    connect(ConnectBtn, &QPushButton::clicked, this, &TFormMain::ConnectBtnClick);
    connect(OscBtn, &QToolButton::clicked, this, &TFormMain::OscBtnClick);
    connect(MultBtn, &QToolButton::clicked, this, &TFormMain::MultBtnClick);
    connect(BodeBtn, &QToolButton::clicked, this, &TFormMain::BodeBtnClick);
    connect(AboutBtn, &QToolButton::clicked, this, &TFormMain::AboutItemClick);
    connect(ExitBtn, &QToolButton::clicked, this, &TFormMain::ExitItemClick);
    // The simulated scope has no knobs: it follows the generator as after
    // its AUTOSET button, so the signal stays on screen and measurable.
    connect(FrequenceEdit, &QDoubleSpinBox::valueChanged, this, [this](double f) {
        if (TOscilloSimule* sim = tvc_ ? tvc_->simulateur() : nullptr) {
            sim->SetFrequence(f);
            sim->Autoreglage();
        }
    });
    connect(AmplitudeEdit, &QDoubleSpinBox::valueChanged, this, [this](double a) {
        if (TOscilloSimule* sim = tvc_ ? tvc_->simulateur() : nullptr) {
            sim->SetAmplitude(a);
            sim->Autoreglage();
        }
    });

    FormCreate();
}

TFormMain::~TFormMain() {
    qApp->removeEventFilter(this);
    if (FormMain == this) FormMain = nullptr;
}

void TFormMain::FormCreate() {
    oscilloPresent = false;
    AcquisitionEnCours = mNone;
    // Hints: the long part of the hint under the mouse comes as a status tip.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) ApplicationActivate();
    });
    SetMode(mNone);
    {
        TFichierIni ini(NomFichierIni);
        NomVisa = ini.ReadString(QStringLiteral("General"), QStringLiteral("NomVisa"), NomVisa);
    }
    fichierDebug.FixeChemin(RepertoireDonnees + QStringLiteral("Ondaxis.txt"));
    try {
        fichierDebug.Recree({QStringLiteral("TekVisa Ondaxis 05/04/2012"), NomVisa});
    } catch (const std::exception& e) {
        GestionnaireErreur(e); // the window still opens; each exchange will report the log
    }
}

void TFormMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TFormMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Offscreen and some window managers never activate the window: report
    // a missing control when the window first shows as well.
    FormActivate();
}

void TFormMain::FormActivate() {
    if (tvc_ || sansControleSignale_) return;
    sansControleSignale_ = true;
    Dialogues().Erreur(QStringLiteral("TekVisa non installé"));
    // Queued: the window may show before the event loop runs, and an exit
    // asked before the loop starts would be lost.
    QTimer::singleShot(0, this, [] { Dialogues().Quitte(1); });
}

void TFormMain::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TFormMain::FormClose() {
    if (TekVisaList->currentText() == NonTrouve) return;
    TFichierIni ini(NomFichierIni);
    ini.WriteString(QStringLiteral("General"), QStringLiteral("NomVisa"),
                    TekVisaList->currentText());
    ini.UpdateFile(); // a failed write is ignored
}

bool TFormMain::eventFilter(QObject* objet, QEvent* event) {
    if (event->type() == QEvent::StatusTip && objet->isWidgetType()) {
        ApplicationHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QWidget::eventFilter(objet, event);
}

void TFormMain::FindBtnClick() {
    try {
        tvc_->SearchCriterion(0);
        const QVariant liste = tvc_->FindList();
        TekVisaList->clear();
        TekVisaList->setEditText(QString());
        if (liste.isNull() || !liste.isValid()) {
            TekVisaList->setEditText(NonTrouve);
            fichierDebug.Ecrit(QStringLiteral("dev vide findbtn"));
            return;
        }
        if (liste.metaType().id() == QMetaType::QVariantList ||
            liste.metaType().id() == QMetaType::QStringList) {
            const QStringList elements = liste.toStringList();
            QStringList lignes{QStringLiteral("Nombre %1").arg(elements.size() - 1)};
            int choisi = -1;
            for (int i = 0; i < elements.size(); ++i) {
                TekVisaList->addItem(elements[i]);
                lignes << elements[i];
                if (elements[i].contains(QStringLiteral("USB"))) choisi = i;
            }
            fichierDebug.Ecrit(lignes);
            if (choisi < 0) choisi = 0;
            if (TekVisaList->count() > 0) TekVisaList->setCurrentIndex(choisi);
        } else {
            TekVisaList->setEditText(NonTrouve);
            fichierDebug.Ecrit(QStringLiteral("dev not array findbtn"));
        }
    } catch (const std::exception&) {
        TekVisaList->setEditText(NonTrouve);
        try {
            fichierDebug.Ecrit(QStringLiteral("except findbtn"));
        } catch (const std::exception&) {
        }
    }
    ConnectBtn->setVisible(TekVisaList->currentText() != NonTrouve);
}

void TFormMain::ConnectBtnClick() {
    oscilloPresent = false;
    try {
        tvc_->Descriptor(TekVisaList->currentText());
        IdentiteScope = GetString(QStringLiteral("*IDN?"));
        if (IdentiteScope.contains(QStringLiteral("TEK")) ||
            IdentiteScope.contains(QStringLiteral("TDS"))) {
            oscilloPresent = true;
            NomScope = ExtraitNomScope(IdentiteScope);
            setWindowTitle(QStringLiteral("Acquisition avec Tektronix ") + NomScope);
        } else {
            fichierDebug.Ecrit({QStringLiteral("descriptor=") + TekVisaList->currentText(),
                                QStringLiteral("*IDN=") + IdentiteScope});
        }
    } catch (const std::exception&) {
        setWindowTitle(QStringLiteral("Oscillo non branché ou non reconnu"));
        oscilloPresent = false;
    }
    MetAJourGenerateur();
    SetMode(mNone);
}

void TFormMain::MetAJourGenerateur() {
    TOscilloSimule* sim = tvc_ ? tvc_->simulateur() : nullptr;
    const bool surSimulateur =
        sim && oscilloPresent &&
        tvc_->Descriptor().startsWith(QStringLiteral("SIM"), Qt::CaseInsensitive);
    if (surSimulateur) {
        const QSignalBlocker b1(FrequenceEdit), b2(AmplitudeEdit);
        FrequenceEdit->setValue(sim->Frequence());
        AmplitudeEdit->setValue(sim->Amplitude());
    }
    GenerateurGB->setVisible(surSimulateur);
}

TFormMode* TFormMain::FenetreMode(Tmode mode) const {
    switch (mode) {
    case mOsc:
        return OscilloForm;
    case mMult:
        return MultimetreForm;
    case mBode:
        return BodeForm;
    case mNone:
        break;
    }
    return nullptr;
}

void TFormMain::SetMode(Tmode Acq) {
    if (Acq != mNone && AcquisitionEnCours == mNone) {
        session_->MiseEnPlace();
    }
    if (Acq == mBode && oscilloPresent && AcquisitionEnCours != mBode) {
        if (GetString(QStringLiteral("DIS:FORM?")).contains(QStringLiteral("XY")))
            tvc_->WriteString(QStringLiteral("DIS:FORM YT"));
    }
    if (Acq == mOsc && !OscilloForm) new TOscilloForm(this);
    if (Acq == mMult && !MultimetreForm) new TMultimetreForm(this);
    if (Acq == mBode && !BodeForm) new TBodeForm(this);
    if (!oscilloPresent) {
        OscBtn->hide();
        MultBtn->hide();
        BodeBtn->hide();
    } else {
        OscBtn->setVisible(Acq != mBode);
        MultBtn->setVisible(Acq == mNone || Acq == mMult);
        BodeBtn->setVisible(Acq != mOsc);
    }
    AcquisitionEnCours = Acq;
    if (TFormMode* w = FenetreMode(Acq)) w->Montre();
}

void TFormMain::MontreBoutonMode(Tmode mode) {
    if (AcquisitionEnCours == mode) {
        if (TFormMode* w = FenetreMode(mode)) w->Montre();
    } else {
        SetMode(mode);
    }
}

void TFormMain::OscBtnClick() {
    MontreBoutonMode(mOsc);
}
void TFormMain::MultBtnClick() {
    MontreBoutonMode(mMult);
}
void TFormMain::BodeBtnClick() {
    MontreBoutonMode(mBode);
}

void TFormMain::AboutItemClick() {
    if (AboutBox) AboutBox->exec();
}

void TFormMain::ExitItemClick() {
    close();
}

void TFormMain::Restaure() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    qInfo("ondaxis: fenêtre principale restaurée");
}

void TFormMain::ApplicationHint(const QString& hint) {
    if (!hint.isEmpty()) {
        switch (AcquisitionEnCours) {
        case mOsc:
            if (OscilloForm) OscilloForm->setWindowTitle(hint);
            break;
        case mMult:
            if (MultimetreForm) MultimetreForm->setWindowTitle(hint);
            break;
        case mBode:
            if (BodeForm) BodeForm->AfficheStatut(hint);
            break;
        case mNone:
            AidePanel->setText(hint);
            break;
        }
    } else if (AcquisitionEnCours == mOsc) {
        if (OscilloForm)
            OscilloForm->setWindowTitle(QStringLiteral("Lecture des courbes : ") + NomScope);
    } else {
        AidePanel->setText(IdentiteScope);
    }
}

void TFormMain::ApplicationActivate() {
    if (!oscilloPresent) return;
    if (TFormMode* w = (AcquisitionEnCours == mOsc || AcquisitionEnCours == mMult)
                           ? FenetreMode(AcquisitionEnCours)
                           : nullptr)
        w->FormActivate();
}

QString TFormMain::GetString(const QString& commande) {
    return session_->GetString(commande);
}
double TFormMain::GetFloat(const QString& commande) {
    return session_->GetFloat(commande);
}
bool TFormMain::active(indiceVoie v) {
    return session_->active(v);
}

void TFormMain::LitVoie(indiceVoie aVoie, VecteurOsc& valeur, VecteurOsc& valeurT, double& mini,
                        double& maxi, int& nbrePoints, double& xInc) {
    session_->LitVoie(aVoie, valeur, valeurT, mini, maxi, nbrePoints, xInc);
}
