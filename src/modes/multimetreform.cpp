#include "modes/multimetreform.h"

#include "data/application.h"
#include "data/catalogue.h"
#include "data/dialogues.h"
#include "data/emplacement.h"
#include "data/erreurs.h"
#include "data/fichierini.h"
#include "dialogs/constantedlg.h"
#include "dialogs/voiesdlg.h"
#include "dialogs/voiexdlg.h"
#include "display/graphe.h"
#include "instrument/tvc.h"
#include "link/formdde.h"
#include "modes/cyclemultimetre.h"
#include "station/postemesure.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TMultimetreForm* MultimetreForm = nullptr;

namespace {

constexpr int LargeurPanelValeur = 200;
const QColor Gris(128, 128, 128);

// A channel panel: a group box with a bold white label, opening its dialog
// on a click.
QGroupBox* PanneauVoie(QWidget* parent, const char* nom, const char* nomLabel, QLabel*& label,
                       const QString& hint) {
    auto* g = new QGroupBox(parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setCursor(Qt::PointingHandCursor);
    g->setStatusTip(PartieLongue(hint));
    g->setAutoFillBackground(true);
    auto* l = new QVBoxLayout(g);
    label = new QLabel(g);
    label->setObjectName(QString::fromLatin1(nomLabel));
    label->setCursor(Qt::PointingHandCursor);
    label->setStatusTip(PartieLongue(hint));
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    label->setFont(f);
    label->setWordWrap(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    l->addWidget(label);
    return g;
}

void Colore(QGroupBox* g, const QColor& c) {
    QPalette p = g->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::WindowText, Qt::white);
    g->setPalette(p);
}

} // namespace

TMultimetreForm::TMultimetreForm(TPosteMesure& poste, QWidget* proprietaire)
    : TFormMode(poste, proprietaire) {
    // The measurement channel dialog needs the catalogue: without it the
    // mode does not open (the error goes to the general handler).
    if (!VoiesDlg) {
        const QString erreur = VerifieCatalogue(NomFichierIni);
        if (!erreur.isEmpty()) throw Erreur(erreur);
        new TVoiesDlg(NomFichierIni, proprietaire);
    }
    MultimetreForm = this;
    setObjectName(QStringLiteral("MultimetreForm"));
    setWindowTitle(QStringLiteral("Multimètre"));

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    BoutonsPanel = new QFrame(this);
    BoutonsPanel->setObjectName(QStringLiteral("BoutonsPanel"));
    BoutonsPanel->setFrameShape(QFrame::Box);
    BoutonsPanel->setFixedHeight(38);
    auto* barre = new QHBoxLayout(BoutonsPanel);
    barre->setContentsMargins(3, 3, 3, 3);
    barre->setSpacing(2);
    FileSaveBtn = BoutonPlat(BoutonsPanel, "FileSaveBtn", QStringLiteral("Sauver"),
                             QStringLiteral("Sauvegarde de l'acquisition dans un fichier"));
    ClipSaveBtn = BoutonPlat(BoutonsPanel, "ClipSaveBtn", QStringLiteral("Copier"),
                             QStringLiteral("Sauvegarde de l'acquisition dans le presse-papier"));
    RegSaveBtn = BoutonPlat(BoutonsPanel, "RegSaveBtn", QStringLiteral("Kurvanta"),
                            QStringLiteral("Envoi des données courantes vers Kurvanta"));
    AddDataBtn = BoutonPlat(BoutonsPanel, "AddDataBtn", QStringLiteral("Ajout"),
                            QStringLiteral("Ajoute les données dans la page courante de Kurvanta"));
    ResetDataBtn = BoutonPlat(BoutonsPanel, "ResetDataBtn", QStringLiteral("RàZ"),
                              QStringLiteral("Remise à zéro de l'acquisition"));
    UndoBtn = BoutonPlat(BoutonsPanel, "UndoBtn", QStringLiteral("Défaire"),
                         QStringLiteral("Suppression de la dernière acquisition"));
    EnregistreBtn =
        BoutonPlat(BoutonsPanel, "EnregistreBtn", QStringLiteral("Enregistrer"),
                   QStringLiteral("Clic ou barre d'espace : enregistre la valeur courante "));
    ExitBtn =
        BoutonPlat(BoutonsPanel, "ExitBtn", QStringLiteral("Quitter"), QStringLiteral("Quitter"));
    for (QToolButton* b : {FileSaveBtn, ClipSaveBtn, RegSaveBtn, AddDataBtn, ResetDataBtn, UndoBtn,
                           EnregistreBtn, ExitBtn})
        barre->addWidget(b);
    barre->addStretch();
    ResetDataBtn->hide();
    UndoBtn->hide();
    principal->addWidget(BoutonsPanel);

    auto* corps = new QHBoxLayout;
    corps->setContentsMargins(0, 0, 0, 0);
    corps->setSpacing(0);
    Oscillo = new TPaintBox(this);
    Oscillo->setObjectName(QStringLiteral("Oscillo"));
    Oscillo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Oscillo->setMinimumSize(16, 16);
    corps->addWidget(Oscillo, 1);

    PanelValeur = new QFrame(this);
    PanelValeur->setObjectName(QStringLiteral("PanelValeur"));
    PanelValeur->setFixedWidth(LargeurPanelValeur);
    auto* colonne = new QVBoxLayout(PanelValeur);
    colonne->setContentsMargins(4, 4, 4, 4);
    const QString hintX =
        QStringLiteral("Cliquer ici|cliquer pour modifier les options liées à la fréquence");
    const QString hintY = QStringLiteral("Cliquer ici|cliquer pour modifier la grandeur à mesurer");
    GroupBox1 = PanneauVoie(PanelValeur, "GroupBox1", "Label1", Label1, hintX);
    GroupBox2 = PanneauVoie(PanelValeur, "GroupBox2", "Label2", Label2, hintY);
    GroupBox3 = PanneauVoie(PanelValeur, "GroupBox3", "Label3", Label3, hintY);
    for (QGroupBox* g : {GroupBox1, GroupBox2, GroupBox3})
        colonne->addWidget(g);
    PanelErreurLecture = new QLabel(QStringLiteral("Données incorrectes"), PanelValeur);
    PanelErreurLecture->setObjectName(QStringLiteral("PanelErreurLecture"));
    PanelErreurLecture->setAlignment(Qt::AlignCenter);
    PanelErreurLecture->setAutoFillBackground(true);
    {
        QPalette p = PanelErreurLecture->palette();
        p.setColor(QPalette::Window, Qt::red);
        p.setColor(QPalette::WindowText, Qt::white);
        PanelErreurLecture->setPalette(p);
    }
    PanelErreurLecture->setMinimumHeight(30);
    PanelErreurLecture->hide();
    colonne->addWidget(PanelErreurLecture);
    colonne->addStretch();
    corps->addWidget(PanelValeur);
    principal->addLayout(corps, 1);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(IntervalleMs);

    connect(FileSaveBtn, &QToolButton::clicked, this, &TMultimetreForm::SaveItemClick);
    connect(ClipSaveBtn, &QToolButton::clicked, this, &TMultimetreForm::ClipSaveBtnClick);
    connect(RegSaveBtn, &QToolButton::clicked, this, &TMultimetreForm::RegSaveBtnClick);
    connect(AddDataBtn, &QToolButton::clicked, this, &TMultimetreForm::AddDataBtnClick);
    connect(ResetDataBtn, &QToolButton::clicked, this, &TMultimetreForm::ResetDataBtnClick);
    connect(UndoBtn, &QToolButton::clicked, this, &TMultimetreForm::UndoBtnClick);
    connect(EnregistreBtn, &QToolButton::clicked, this, &TMultimetreForm::EnregistreBtnClick);
    connect(ExitBtn, &QToolButton::clicked, this, &TMultimetreForm::ExitBtnClick);
    connect(Timer, &QTimer::timeout, this, &TMultimetreForm::TimerTimer);

    FormCreate();

    // The window sees the keys before its controls (the space bar records
    // from any control) and the clicks on the channel panels.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    resize(900, 560);
    setWindowState(Qt::WindowMaximized);
}

TMultimetreForm::~TMultimetreForm() {
    EcritConfig();
    if (MultimetreForm == this) MultimetreForm = nullptr;
}

void TMultimetreForm::FormCreate() {
    GrapheMult = std::make_unique<Tgraphe>();
    GrapheMult->CouleurFond = palette().color(QPalette::Window);
    Oscillo->Dessine = [this](QPainter& p, const QRect& zone) { OscilloPaint(p, zone); };
    Oscillo->Legende = [this] { return LegendeGraphe(*GrapheMult); };
    // A picture for a report shows the scales of the ordinates and the
    // recorded points only.
    Oscillo->DessineImage = [this](QPainter& p, const QRect& zone) {
        Tgraphe& g = *GrapheMult;
        const bool axes = g.avecAxeY;
        const bool pointOK = g.PointCourantOK; // the current point stays recordable
        g.avecAxeY = true;
        g.Canvas.painter = &p;
        g.Canvas.ClipRect = zone;
        g.DrawG(zone);
        g.Canvas.painter = nullptr;
        g.avecAxeY = axes;
        g.PointCourantOK = pointOK;
    };
    const std::array<QLabel*, NbreVoies> labels{Label1, Label2, Label3};
    const std::array<QGroupBox*, NbreVoies> groupes{GroupBox1, GroupBox2, GroupBox3};
    for (size_t k = 0; k < NbreVoies; ++k) {
        GrapheMult->voie[k]->LabelVoie = labels[k];
        GrapheMult->voie[k]->GBvoie = groupes[k];
    }
    {
        const TFichierIni ini(NomFichierIni);
        if (ConstanteDlg) {
            ConstanteDlg->NomConstEdit->setText(
                ini.ReadString(QStringLiteral("Constante"), QStringLiteral("Nom"), QString()));
            ConstanteDlg->UniteConstEdit->setText(
                ini.ReadString(QStringLiteral("Constante"), QStringLiteral("Unite"), QString()));
        }
        LitConfigMultimetre(ini, *GrapheMult);
    }
    // The channel order and count are set from scratch.
    GrapheMult->DerniereVoie = -1;
    AfficheVoies();
    AfficheBoutons();
}

void TMultimetreForm::LitConfig() {
    LitConfigMultimetre(TFichierIni(NomFichierIni), *GrapheMult);
}

void TMultimetreForm::EcritConfig() {
    try {
        TFichierIni ini(NomFichierIni);
        EcritConfigMultimetre(ini, *GrapheMult);
        ini.UpdateFile(); // a failed write is ignored
    } catch (const std::exception&) {
    }
}

// --- Activation and the cycle --------------------------------------------------

void TMultimetreForm::FormActivate() {
    if (GrapheMult->NbrePoints < PointsMaxiMultimetre) Timer->start();
}

void TMultimetreForm::FormDeactivate() {
    Timer->stop();
}

void TMultimetreForm::TimerTimer() {
    Mesure();
}

void TMultimetreForm::Mesure() {
    // Cycles never overlap, nor run while another window's exchange waits.
    if (cycleEnCours_ || !poste_.Tvc1() || poste_.Tvc1()->occupe()) return;
    cycleEnCours_ = true;
    struct TFin {
        bool& b;
        ~TFin() { b = false; }
    } fin{cycleEnCours_};
    PanelErreurLecture->hide();
    Tgraphe& g = *GrapheMult;
    try {
        const TCycleMultimetre r = ::Mesure(poste_.Session(), g);
        for (indiceVoie i = 0; i <= g.DerniereVoie; ++i) {
            Tvoie& v = *g.voie[static_cast<size_t>(i)];
            if (v.LabelVoie) v.LabelVoie->setText(r.etiquettes[static_cast<size_t>(i)]);
            if (r.plageChangee[static_cast<size_t>(i)] && v.GBvoie)
                v.GBvoie->setTitle(TitreVoie(g, i, true));
        }
        pointMesure_ = true;
    } catch (...) {
        // A cycle that could not end (the log cannot be written...) leaves
        // no current point.
        PanelErreurLecture->show();
        for (indiceVoie i = 0; i <= g.DerniereVoie; ++i)
            g.voie[static_cast<size_t>(i)]->valeurCourante = std::nan("");
        pointMesure_ = false;
        g.AffichePointCourant(true);
        AfficheBoutons();
        Oscillo->update();
        throw;
    }
    g.AffichePointCourant(true);
    Oscillo->update();
    AfficheBoutons();
}

void TMultimetreForm::OscilloPaint(QPainter& painter, const QRect& zone) {
    Tgraphe& g = *GrapheMult;
    g.Canvas.painter = &painter;
    g.Canvas.ClipRect = zone;
    g.DrawG(zone);
    // The current point as a cursor cross, once a cycle has measured it.
    if (pointMesure_) g.AffichePointCourant(true);
    g.Canvas.painter = nullptr;
}

// --- Buttons ---------------------------------------------------------------------

void TMultimetreForm::AfficheBoutons() {
    const int n = GrapheMult->NbrePoints;
    EnregistreBtn->setEnabled(GrapheMult->PointCourantOK && n < PointsMaxiMultimetre);
    for (QToolButton* b : {UndoBtn, ResetDataBtn, AddDataBtn})
        b->setVisible(n > 0);
    for (QToolButton* b : {FileSaveBtn, ClipSaveBtn, RegSaveBtn})
        b->setVisible(n > 2);
    if (n < PointsMaxiMultimetre)
        Timer->start();
    else
        Timer->stop();
}

void TMultimetreForm::AfficheVoies() {
    Tgraphe& g = *GrapheMult;
    if (OrdonneVoies(g)) Oscillo->update();
    for (indiceVoie i = 0; i < NbreVoies; ++i) {
        Tvoie& v = *g.voie[static_cast<size_t>(i)];
        if (!v.GBvoie || !v.LabelVoie) continue;
        if (i <= g.DerniereVoie) {
            v.GBvoie->setTitle(TitreVoie(g, i, false));
            v.LabelVoie->setText(v.Nom);
            v.LabelVoie->show();
            Colore(v.GBvoie, CouleurVersQColor(v.couleur));
        } else {
            v.GBvoie->setTitle(QString());
            v.LabelVoie->hide();
            Colore(v.GBvoie, Gris);
        }
    }
}

void TMultimetreForm::EnregistreBtnClick() {
    if (!GrapheMult->PointCourantOK || GrapheMult->NbrePoints >= PointsMaxiMultimetre) return;
    GrapheMult->EnregistrePointCourant();
    Oscillo->update();
    AfficheBoutons();
}

void TMultimetreForm::UndoBtnClick() {
    if (GrapheMult->NbrePoints > 0) --GrapheMult->NbrePoints;
    Oscillo->update();
    AfficheBoutons();
}

void TMultimetreForm::ResetDataBtnClick() {
    if (!Confirme(QStringLiteral("Suppression des données courantes"))) return;
    GrapheMult->NbrePoints = 0;
    Oscillo->update();
    AfficheBoutons();
}

void TMultimetreForm::SaveItemClick() {
    Timer->stop();
    const TReponseFichier reponse = Dialogues().DemandeFichier(this, QuestionSauvegarde());
    if (reponse.accepte && !reponse.chemin.isEmpty()) {
        try {
            const TSablier sablier;
            GrapheMult->SaveData(reponse.chemin);
            RetientRepertoire(reponse.chemin);
        } catch (const std::exception& e) {
            GestionnaireErreur(e);
        }
    }
    AfficheBoutons();
}

void TMultimetreForm::ClipSaveBtnClick() {
    if (!FormDDE) {
        Dialogues().Erreur(QStringLiteral("La liaison avec Kurvanta n'est pas disponible."));
        return;
    }
    FormDDE->EnvoieDonneesMultimetre(false, false, *GrapheMult,
                                     QStringLiteral("Mesures avec ") + poste_.IdentiteScope());
}

void TMultimetreForm::RegSaveBtnClick() {
    if (!FormDDE || !ConstanteDlg) {
        Dialogues().Erreur(QStringLiteral("La liaison avec Kurvanta n'est pas disponible."));
        return;
    }
    Timer->stop();
    if (ConstanteDlg->exec() == QDialog::Accepted)
        FormDDE->EnvoieDonneesMultimetre(true, false, *GrapheMult,
                                         QStringLiteral("Mesures avec ") + poste_.IdentiteScope());
    AfficheBoutons();
}

void TMultimetreForm::AddDataBtnClick() {
    if (!FormDDE) {
        Dialogues().Erreur(QStringLiteral("La liaison avec Kurvanta n'est pas disponible."));
        return;
    }
    FormDDE->AjouteDonneesMultimetre(*GrapheMult);
}

void TMultimetreForm::VoieFreqClick() {
    if (!VoieXDlg) new TVoieXDlg(parentWidget());
    VoieXDlg->voieLue = GrapheMult->voie[0].get();
    if (VoieXDlg->exec() == QDialog::Accepted) AfficheVoies();
    Oscillo->update();
    AfficheBoutons();
}

void TMultimetreForm::VoieAnaClick(int tag) {
    if (tag < 1 || tag > 2 || !VoiesDlg) return;
    VoiesDlg->VoieLue = GrapheMult->voie[static_cast<size_t>(tag)].get();
    VoiesDlg->DesactiveBtn->setVisible(GrapheMult->DerniereVoie > 1);
    if (VoiesDlg->exec() == QDialog::Accepted) AfficheVoies();
    Oscillo->update();
    AfficheBoutons();
}

void TMultimetreForm::ExitBtnClick() {
    close();
}

void TMultimetreForm::FormClose() {
    Timer->stop();
    if (GrapheMult->NbrePoints > 0 && Confirme(QStringLiteral("Sauvegarde"))) SaveItemClick();
    Timer->stop();
}

// --- Keys and clicks -----------------------------------------------------------------

bool TMultimetreForm::FormKeyPress(QKeyEvent* event) {
    return EspaceEnregistre(event, EnregistreBtn->isEnabled(), [this] { EnregistreBtnClick(); });
}

bool TMultimetreForm::eventFilter(QObject* objet, QEvent* event) {
    if (event->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (objet == GroupBox1 || objet == Label1) {
            VoieFreqClick();
            return true;
        }
        if (objet == GroupBox2 || objet == Label2 || objet == GroupBox3 || objet == Label3) {
            // The channel shown in the panel clicked, wherever the exchange
            // of the two ordinates put it.
            const QGroupBox* groupe =
                (objet == GroupBox2 || objet == Label2) ? GroupBox2 : GroupBox3;
            for (indiceVoie k = 1; k < NbreVoies; ++k)
                if (GrapheMult->voie[static_cast<size_t>(k)]->GBvoie == groupe) VoieAnaClick(k);
            return true;
        }
    }
    return TFormMode::eventFilter(objet, event);
}
