#include "app/formmain.h"

#include "app/configuration.h"

#include "app/aboutbox.h"
#include "data/application.h"
#include "data/dialogues.h"
#include "data/emplacement.h"
#include "data/fichierini.h"
#include "display/glyphes.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "modes/fenetremode.h"
#include "modes/tablemodes.h"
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

TFormMain::TFormMain(TPosteMesure& poste, QWidget* parent) : QWidget(parent), poste_(poste) {
    FormMain = this;
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Acquisition avec Ondaxis (oscilloscopes Tektronix)"));

    auto* principal = new QVBoxLayout(this);
    BoutonPanel = new QWidget(this);
    BoutonPanel->setObjectName(QStringLiteral("BoutonPanel"));
    auto* bandeau = new QHBoxLayout(BoutonPanel);
    bandeau->setContentsMargins(0, 0, 0, 0);
    for (const TDescriptionMode& d : TableModes()) {
        QToolButton* b =
            GrandBouton(BoutonPanel, d.nomBouton, d.titre, DessineGlyphe(d.glyphe), d.hint);
        boutonsModes_.emplace_back(&d, b);
        bandeau->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, m = d.mode] { ModeBtnClick(m); });
    }
    AboutBtn = GrandBouton(BoutonPanel, "AboutBtn", QStringLiteral("A propos..."),
                           style()->standardIcon(QStyle::SP_MessageBoxInformation));
    ExitBtn = GrandBouton(BoutonPanel, "ExitBtn", QStringLiteral("Quitter"),
                          style()->standardIcon(QStyle::SP_DialogCloseButton));
    for (QToolButton* b : {AboutBtn, ExitBtn})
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
    connect(AboutBtn, &QToolButton::clicked, this, &TFormMain::AboutItemClick);
    connect(ExitBtn, &QToolButton::clicked, this, &TFormMain::ExitItemClick);
    connect(FrequenceEdit, &QDoubleSpinBox::valueChanged, &poste_,
            &TPosteMesure::FixeFrequenceGenerateur);
    connect(AmplitudeEdit, &QDoubleSpinBox::valueChanged, &poste_,
            &TPosteMesure::FixeAmplitudeGenerateur);
    connect(&poste_, &TPosteMesure::premierPlanDemande, this, &TFormMain::PremierPlan);
    // A command to the simulated generator (a sweep) moves the panel too.
    connect(&poste_, &TPosteMesure::generateurChange, this, &TFormMain::MetAJourGenerateur);

    FormCreate();
}

TFormMain::~TFormMain() {
    qApp->removeEventFilter(this);
    if (FormMain == this) FormMain = nullptr;
}

void TFormMain::FormCreate() {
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
    try {
        poste_.fichierDebug.Recree({QStringLiteral("TekVisa Ondaxis 05/04/2012"), NomVisa});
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
    if (poste_.Tvc1() || sansControleSignale_) return;
    sansControleSignale_ = true;
    Dialogues().Erreur(QStringLiteral("TekVisa non installé"));
    // Queued: the window may show before the event loop runs, and an exit
    // asked before the loop starts would be lost.
    QTimer::singleShot(0, this, [] { Dialogues().Quitte(1); });
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // The mode window closes first, with its own questions: one that stays
    // open (its points not saved, "Annuler") keeps the program running.
    if (TFormMode* w = FenetreMode(poste_.AcquisitionEnCours()); w && !w->close()) {
        event->ignore();
        return;
    }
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
        poste_.Tvc1()->SearchCriterion(0);
        const QVariant liste = poste_.Tvc1()->FindList();
        TekVisaList->clear();
        TekVisaList->setEditText(QString());
        if (liste.isNull() || !liste.isValid()) {
            TekVisaList->setEditText(NonTrouve);
            poste_.fichierDebug.Ecrit(QStringLiteral("dev vide findbtn"));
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
            poste_.fichierDebug.Ecrit(lignes);
            if (choisi < 0) choisi = 0;
            if (TekVisaList->count() > 0) TekVisaList->setCurrentIndex(choisi);
        } else {
            TekVisaList->setEditText(NonTrouve);
            poste_.fichierDebug.Ecrit(QStringLiteral("dev not array findbtn"));
        }
    } catch (const std::exception&) {
        TekVisaList->setEditText(NonTrouve);
        try {
            poste_.fichierDebug.Ecrit(QStringLiteral("except findbtn"));
        } catch (const std::exception&) {
        }
    }
    ConnectBtn->setVisible(TekVisaList->currentText() != NonTrouve);
}

void TFormMain::ConnectBtnClick() {
    try {
        Tvc1()->Descriptor(TekVisaList->currentText());
        const TReglagesOscillo reglages = LitReglagesOscillo(NomFichierIni);
        TSessionInstrument& session = poste_.Session();
        session.FixePaire(reglages.paire);
        const QString identite = IdentiteSansEntete(GetString(QStringLiteral("*IDN?")));
        QString raison = reglages.erreur;
        const TFamilleScope* famille = nullptr;
        if (!identite.isEmpty() && raison.isEmpty())
            famille = ChoixFamille(identite, reglages.famille, &raison);
        if (famille) session.FixeFamille(*famille, identite);
        const bool present = famille != nullptr;
        poste_.FixeIdentite(identite, present, raison);
        if (present) {
            setWindowTitle(QStringLiteral("Acquisition avec ") + famille->Fabricant() +
                           QChar(' ') + poste_.NomScope());
        } else {
            QStringList lignes{QStringLiteral("descriptor=") + TekVisaList->currentText(),
                               QStringLiteral("*IDN=") + identite};
            if (!identite.isEmpty() && !raison.isEmpty()) {
                lignes << raison;
                AidePanel->setText(poste_.TexteIdentite());
            }
            poste_.fichierDebug.Ecrit(lignes);
        }
    } catch (const std::exception&) {
        setWindowTitle(QStringLiteral("Oscillo non branché ou non reconnu"));
        poste_.FixeIdentite(poste_.IdentiteScope(), false);
    }
    MetAJourGenerateur();
    SetMode(mNone);
}

void TFormMain::MetAJourGenerateur() {
    const bool surSimulateur = poste_.SurSimulateur();
    if (surSimulateur) {
        const QSignalBlocker b1(FrequenceEdit), b2(AmplitudeEdit);
        FrequenceEdit->setValue(poste_.Simulateur()->Frequence());
        AmplitudeEdit->setValue(poste_.Simulateur()->Amplitude());
    }
    GenerateurGB->setVisible(surSimulateur);
}

TFormMode* TFormMain::FenetreMode(Tmode mode) const {
    const TDescriptionMode* d = DescriptionMode(mode);
    return d ? d->fenetre() : nullptr;
}

void TFormMain::SetMode(Tmode Acq) {
    const Tmode precedent = poste_.AcquisitionEnCours();
    if (Acq != mNone && precedent == mNone) poste_.Session().MiseEnPlace();
    const TDescriptionMode* d = DescriptionMode(Acq);
    if (d && d->entree) d->entree(poste_, precedent);
    if (d && !d->fenetre()) {
        TFormMode* w = d->cree(poste_, this);
        connect(w, &TFormMode::fermee, this, [this] { SetMode(mNone); });
    }
    for (const auto& [mode, bouton] : boutonsModes_)
        bouton->setVisible(poste_.oscilloPresent() && mode->visible(Acq));
    poste_.FixeMode(Acq);
    if (TFormMode* w = FenetreMode(Acq)) w->Montre();
}

void TFormMain::ModeBtnClick(Tmode mode) {
    if (poste_.AcquisitionEnCours() == mode) {
        if (TFormMode* w = FenetreMode(mode)) w->Montre();
    } else {
        SetMode(mode);
    }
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

void TFormMain::PremierPlan() {
    const TDescriptionMode* d = DescriptionMode(poste_.AcquisitionEnCours());
    if (TFormMode* w = d && d->premierPlanLien ? d->fenetre() : nullptr) {
        w->Montre();
        w->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    // The other modes bring the main window, not their own.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void TFormMain::ApplicationHint(const QString& hint) {
    const Tmode mode = poste_.AcquisitionEnCours();
    TFormMode* w = FenetreMode(mode);
    if (!hint.isEmpty()) {
        if (mode == mNone)
            AidePanel->setText(hint);
        else if (w)
            w->AfficheStatut(hint);
    } else if (!(w && w->AfficheStatutRepos())) {
        AidePanel->setText(poste_.TexteIdentite());
    }
}

void TFormMain::ApplicationActivate() {
    if (!poste_.oscilloPresent()) return;
    const TDescriptionMode* d = DescriptionMode(poste_.AcquisitionEnCours());
    if (TFormMode* w = d && d->suitApplication ? d->fenetre() : nullptr) w->FormActivate();
}

QString TFormMain::GetString(const QString& commande) {
    return poste_.GetString(commande);
}
double TFormMain::GetFloat(const QString& commande) {
    return poste_.GetFloat(commande);
}
bool TFormMain::active(indiceVoie v) {
    return poste_.active(v);
}

void TFormMain::LitVoie(indiceVoie aVoie, VecteurOsc& valeur, VecteurOsc& valeurT, double& mini,
                        double& maxi, int& nbrePoints, double& xInc) {
    poste_.LitVoie(aVoie, valeur, valeurT, mini, maxi, nbrePoints, xInc);
}
