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
#include "transport/tvc.h"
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
    QVBoxLayout* principal = CreeFenetre("MultimetreForm", QStringLiteral("Multimètre"));

    const auto n = [this] { return GrapheMult->NbrePoints; };
    const auto pointsPresents = [n] { return n() > 0; };
    const auto serie = [n] { return n() > 2; };
    BoutonsPanel = CreeBarre(
        "BoutonsPanel",
        {{"FileSaveBtn", QStringLiteral("Sauver"),
          QStringLiteral("Sauvegarde de l'acquisition dans un fichier"), -1,
          [this] { SaveItemClick(); }, serie, {}},
         {"ClipSaveBtn", QStringLiteral("Copier"),
          QStringLiteral("Sauvegarde de l'acquisition dans le presse-papier"), -1,
          [this] { ClipSaveBtnClick(); }, serie, {}},
         {"RegSaveBtn", QStringLiteral("Kurvanta"),
          QStringLiteral("Envoi des données courantes vers Kurvanta"), -1,
          [this] { RegSaveBtnClick(); }, serie, {}},
         {"AddDataBtn", QStringLiteral("Ajout"),
          QStringLiteral("Ajoute les données dans la page courante de Kurvanta"), -1,
          [this] { AddDataBtnClick(); }, pointsPresents, {}},
         {"ResetDataBtn", QStringLiteral("RàZ"), QStringLiteral("Remise à zéro de l'acquisition"),
          -1, [this] { ResetDataBtnClick(); }, pointsPresents, {}},
         {"UndoBtn", QStringLiteral("Défaire"),
          QStringLiteral("Suppression de la dernière acquisition"), -1,
          [this] { UndoBtnClick(); }, pointsPresents, {}},
         {"EnregistreBtn", QStringLiteral("Enregistrer"),
          QStringLiteral("Clic ou barre d'espace : enregistre la valeur courante "), -1,
          [this] { EnregistreBtnClick(); }, {},
          [this] { return EnregistrementPossible(); }},
         {"ExitBtn", QStringLiteral("Quitter"), QStringLiteral("Quitter"), -1,
          [this] { ExitBtnClick(); }, {}, {}}});
    BoutonsPanel->setFrameShape(QFrame::Box);
    BoutonsPanel->setFixedHeight(38);
    static_cast<QHBoxLayout*>(BoutonsPanel->layout())->addStretch();
    principal->addWidget(BoutonsPanel);

    QVBoxLayout* colonne = nullptr;
    QHBoxLayout* corps = CreeCorps(LargeurPanelValeur, 4, Oscillo, PanelValeur, colonne);
    const QString hintX =
        QStringLiteral("Cliquer ici|cliquer pour modifier les options liées à la fréquence");
    const QString hintY = QStringLiteral("Cliquer ici|cliquer pour modifier la grandeur à mesurer");
    // An ordinate panel opens the dialog of the channel it shows now,
    // wherever the exchange of the two ordinates put it.
    const auto voieDuPanneau = [this](QGroupBox* const* groupe) {
        return [this, groupe] {
            for (indiceVoie k = 1; k < NbreVoies; ++k)
                if (GrapheMult->voie[static_cast<size_t>(k)]->GBvoie == *groupe) {
                    VoieAnaClick(k);
                    return;
                }
        };
    };
    GroupBox1 = CreePanneau(PanelValeur, "GroupBox1", QString(), "Label1", Label1, hintX,
                            [this] { VoieFreqClick(); });
    GroupBox2 = CreePanneau(PanelValeur, "GroupBox2", QString(), "Label2", Label2, hintY,
                            voieDuPanneau(&GroupBox2));
    GroupBox3 = CreePanneau(PanelValeur, "GroupBox3", QString(), "Label3", Label3, hintY,
                            voieDuPanneau(&GroupBox3));
    for (QGroupBox* g : {GroupBox1, GroupBox2, GroupBox3}) {
        // A bold white label, larger, on the channel's colour.
        g->setAutoFillBackground(true);
        QLabel* label = g->findChild<QLabel*>();
        QFont f = label->font();
        f.setPointSize(f.pointSize() + 4);
        label->setFont(f);
        label->setWordWrap(true);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
        colonne->addWidget(g);
    }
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
    principal->addLayout(corps, 1);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(IntervalleMs);
    Timer->setTimerType(Qt::PreciseTimer); // cycles a period apart, not 5 % more
    connect(Timer, &QTimer::timeout, this, &TMultimetreForm::TimerTimer);

    FormCreate();
    SuitControles();
    // A series left by a run that did not end is offered back.
    ActiveRecuperation(QStringLiteral("multimetre"), *GrapheMult);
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
        LitConstante(ini);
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
    DemarreCycles();
}

void TMultimetreForm::FormDeactivate() {
    Timer->stop();
}

void TMultimetreForm::DemarreCycles() {
    if (fermeture_ || GrapheMult->NbrePoints >= PointsMaxiMultimetre) {
        Timer->stop();
        return;
    }
    if (Timer->isActive()) return;
    int reste = IntervalleMs;
    if (dernierCycle_.isValid())
        reste = static_cast<int>(std::clamp<qint64>(IntervalleMs - dernierCycle_.elapsed(), 0,
                                                     IntervalleMs));
    Timer->start(reste);
}

void TMultimetreForm::TimerTimer() {
    // The next cycles a whole period apart again.
    Timer->start(IntervalleMs);
    Mesure();
}

void TMultimetreForm::Mesure() {
    // Cycles never overlap, nor run while another window's exchange waits.
    if (cycleEnCours_ || !poste_.Tvc1() || poste_.Tvc1()->occupe()) return;
    cycleEnCours_ = true;
    dernierCycle_.start();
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
        pointEnregistre_ = false;
    } catch (...) {
        // A cycle that could not end (the log cannot be written...) leaves
        // no current point.
        PanelErreurLecture->show();
        EffacePointCourant();
        throw;
    }
    g.AffichePointCourant(true);
    Oscillo->update();
    AfficheBoutons();
}

void TMultimetreForm::EffacePointCourant() {
    Tgraphe& g = *GrapheMult;
    for (indiceVoie i = 0; i < NbreVoies; ++i)
        g.voie[static_cast<size_t>(i)]->valeurCourante = std::nan("");
    pointMesure_ = false;
    g.PointCourantOK = false;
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
    AppliqueRegles();
    DemarreCycles();
}

bool TMultimetreForm::EnregistrementPossible() const {
    // One point per measurement cycle: pressing again before the next
    // cycle would record the same values twice.
    return GrapheMult->PointCourantOK && !pointEnregistre_ &&
           GrapheMult->NbrePoints < PointsMaxiMultimetre;
}

void TMultimetreForm::AppliqueRecuperation(const TReglagesRecuperation&) {
    AfficheVoies();
    Oscillo->update();
    AfficheBoutons();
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
    if (!EnregistrementPossible()) return;
    GrapheMult->EnregistrePointCourant();
    pointEnregistre_ = true;
    NonSauve = true;
    NoteSerie(); // durable before it shows
    Oscillo->update();
    AfficheBoutons();
}

void TMultimetreForm::UndoBtnClick() {
    if (GrapheMult->NbrePoints > 0) --GrapheMult->NbrePoints;
    NoteSerie();
    Oscillo->update();
    AfficheBoutons();
}

void TMultimetreForm::ResetDataBtnClick() {
    if (!Confirme(QStringLiteral("Suppression des données courantes"))) return;
    GrapheMult->NbrePoints = 0;
    NonSauve = false;
    AbandonneSerie();
    Oscillo->update();
    AfficheBoutons();
}

TFormMode::TSauvegarde TMultimetreForm::SaveItemClick() {
    Timer->stop();
    const TSauvegarde r =
        Sauvegarde([this](const QString& chemin) { GrapheMult->SaveData(chemin); });
    AfficheBoutons();
    return r;
}

void TMultimetreForm::ClipSaveBtnClick() {
    if (!FormDDE) {
        Dialogues().Erreur(QStringLiteral("La liaison avec Kurvanta n'est pas disponible."));
        return;
    }
    FormDDE->EnvoieDonneesMultimetre(false, false, *GrapheMult,
                                     QStringLiteral("Mesures avec ") + poste_.IdentiteScope());
    NoteSerie(); // sorted now
}

void TMultimetreForm::RegSaveBtnClick() {
    if (!FormDDE || !ConstanteDlg) {
        Dialogues().Erreur(QStringLiteral("La liaison avec Kurvanta n'est pas disponible."));
        return;
    }
    Timer->stop();
    // The points count as saved only once Kurvanta took them.
    if (ConstanteDlg->exec() == QDialog::Accepted &&
        FormDDE->EnvoieDonneesMultimetre(true, false, *GrapheMult,
                                         QStringLiteral("Mesures avec ") + poste_.IdentiteScope()))
        NonSauve = false;
    NoteSerie(); // sorted now
    AfficheBoutons();
}

void TMultimetreForm::AddDataBtnClick() {
    if (!FormDDE) {
        Dialogues().Erreur(QStringLiteral("La liaison avec Kurvanta n'est pas disponible."));
        return;
    }
    FormDDE->AjouteDonneesMultimetre(*GrapheMult);
    NoteSerie(); // sorted now
}

void TMultimetreForm::VoieFreqClick() {
    if (!VoieXDlg) new TVoieXDlg(parentWidget());
    VoieXDlg->voieLue = GrapheMult->voie[0].get();
    if (VoieXDlg->exec() == QDialog::Accepted) AfficheVoies();
    NoteSerie();
    EffacePointCourant();
}

void TMultimetreForm::VoieAnaClick(int tag) {
    if (tag < 1 || tag > 2 || !VoiesDlg) return;
    Tgraphe& g = *GrapheMult;
    Tvoie& voie = *g.voie[static_cast<size_t>(tag)];
    const TvoieTDS avant = voie; // the dialog edits the channel in place
    VoiesDlg->VoieLue = &voie;
    VoiesDlg->DesactiveBtn->setVisible(g.DerniereVoie > 1);
    if (VoiesDlg->exec() == QDialog::Accepted) {
        // A channel switched on or off changes what a point holds: the
        // series is emptied, but never without asking.
        const int actives = (g.voie[1]->Active ? 1 : 0) + (g.voie[2]->Active ? 1 : 0);
        bool garde = true;
        if (actives != g.DerniereVoie && g.NbrePoints > 0) {
            garde = Confirme(QStringLiteral("Les %1 points enregistrés seront effacés. Continuer ?")
                                 .arg(g.NbrePoints));
            if (garde)
                AbandonneSerie();
            else
                static_cast<TvoieTDS&>(voie) = avant;
        }
        if (garde) AfficheVoies();
    }
    NoteSerie();
    EffacePointCourant();
}

void TMultimetreForm::ExitBtnClick() {
    close();
}

// --- Closing ---------------------------------------------------------------------------

bool TMultimetreForm::DemandeSauvegarde() const {
    return GrapheMult->NbrePoints > 0;
}

void TMultimetreForm::FormClose() {
    fermeture_ = true;
    Timer->stop();
}

void TMultimetreForm::FermetureRefusee() {
    fermeture_ = false;
    AfficheBoutons();
}
