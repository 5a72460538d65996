/*
 * Runs the Bode diagram window, where gain and phase are recorded against frequency, either one
 * point per click or by a sweep that drives a generator. Both ways go through EnregistrePoint,
 * which reads the scope curves, lets the analysis fill the current values of the three channels of
 * Graphe, then appends them as one point. Graphe holds the series and is shared by the drawing,
 * the axis dialogs, the transfers to Kurvanta and the recovery file, so code that changes it here
 * follows up with NoteSerie and a redraw. Two flags, lectureEnCours_ and balayageEnCours_, keep
 * readings and sweeps from overlapping, because events are handled while a sweep waits. Settings
 * are loaded once the widgets exist and written back by the destructor.
 */
#include "modes/bodeform.h"

#include "data/application.h"
#include "data/dialogues.h"
#include "data/emplacement.h"
#include "data/erreurs.h"
#include "data/fichierini.h"
#include "data/nombres.h"
#include "data/tr.h"
#include "dialogs/balayagedlg.h"
#include "dialogs/constantedlg.h"
#include "dialogs/grouperadio.h"
#include "dialogs/voiegaindlg.h"
#include "dialogs/voiephasedlg.h"
#include "dialogs/voiexdlg.h"
#include "display/graphe.h"
#include "transport/attente.h"
#include "generator/generateur.h"
#include "scope/session.h"
#include "transport/tvc.h"
#include "link/formdde.h"
#include "modes/mesurebode.h"
#include "station/postemesure.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

TBodeForm* BodeForm = nullptr;

namespace {

const QString Section = QStringLiteral("Bode");
// The phase channel's name in files and transfers, and on screen.
const QChar SymbolePhase(0x2026);
const QChar SymbolePhaseEcran(0x03C6);
// The same pairing for pi: TexteEcran replaces the stored character by the one shown on screen.
const QChar SymbolePi(0x2039);
const QChar SymbolePiEcran(0x03C0);

// Translated where they are shown.
const char* const AideFrequence = QT_TRANSLATE_NOOP(
    "Ondaxis", "Cliquer ici|cliquer pour modifier les options liées à la fréquence");
const char* const AideGrandeur =
    QT_TRANSLATE_NOOP("Ondaxis", "Cliquer ici|cliquer pour modifier la grandeur à mesurer");

// A quarter turn in the unit of AngleDegre.
double QuartDeTourExact() {
    return AngleDegre ? 90.0 : std::numbers::pi / 2;
}

// Whole quarter turns of `borne`, towards zero. In radians a bound within
// 0.1 % of a whole number of quarter turns counts as that number, so that
// the 1.57 steps of the phase dialog (a little under pi/2) are kept.
double QuartsDeTour(double borne) {
    // In degrees 135 gives 1.5 and then 1, and -135 gives -1. In radians 1.57 gives 0.9995, which
    // truncation alone would bring down to 0; times 1.001 it becomes 1.0005 and counts as 1.
    const double q = borne / QuartDeTourExact();
    if (AngleDegre) return std::trunc(q);
    return std::trunc(q * (1 + 1e-3));
}

// Swaps a channel's name for the time of a drawing.
class NomProvisoire {
public:
    // The old name is copied before the new one is set, since members are initialised ahead of the
    // body. The destructor puts it back even when the drawing throws. The channel is held by
    // reference and must outlive this object.
    NomProvisoire(Tvoie& v, const QString& nom) : v_(v), garde_(v.Nom) { v_.Nom = nom; }
    ~NomProvisoire() { v_.Nom = garde_; }
    NomProvisoire(const NomProvisoire&) = delete;
    NomProvisoire& operator=(const NomProvisoire&) = delete;

private:
    Tvoie& v_;
    QString garde_;
};

// A label's colours: bold white on the channel's colour.
void CouleurLabel(QLabel* label, quint32 couleur) {
    // Starts from the label's own palette so that the other roles keep their colours. The Window
    // colour shows only because the constructor turned on the label's automatic background
    // filling.
    QPalette p = label->palette();
    p.setColor(QPalette::Window, CouleurVersQColor(couleur));
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
}

} // namespace

// Builds the window from top to bottom: tool bar, hidden sweep panel, curve area beside the value
// panel, status bar. The channels and the settings come after, because they write into these
// widgets.
TBodeForm::TBodeForm(TPosteMesure& poste, QWidget* proprietaire) : TFormMode(poste, proprietaire) {
    BodeForm = this;
    QVBoxLayout* principal = CreeFenetre("BodeForm", Ondaxis::tr("Diagramme de Bode"));

    // Looks up Graphe at each call instead of keeping a count. Graphe exists only from FormCreate
    // on, so no button rule may be evaluated before that.
    const auto n = [this] { return Graphe->NbrePoints; };
    // Each entry holds a name, a caption, a hint, an icon, the action and its conditions on the
    // number of points. Undo and reset need one point, adding to a page needs two and sending to
    // Kurvanta needs four; recording needs room for one more.
    ToolBar1 = CreeBarre(
        "ToolBar1",
        {{"EnregistreBtn", Ondaxis::tr("Enregistre"),
          Ondaxis::tr("Enregistre|Clic ou barre d'espace : enregistre la valeur courante "),
          QStyle::SP_DialogApplyButton, [this] { EnregistreBtnClick(); }, {},
          [n] { return n() < MaxiPoints; }},
         {"UndoBtn", Ondaxis::tr("Défaire"),
          Ondaxis::tr("|Suppression de la dernière acquisition"),
          QStyle::SP_ArrowBack, [this] { UndoBtnClick(); }, [n] { return n() > 0; }, {}},
         {"ResetDataBtn", Ondaxis::tr("R à Z"), Ondaxis::tr("|Remise à zéro de l'acquisition"),
          QStyle::SP_TrashIcon, [this] { ResetDataBtnClick(); }, [n] { return n() > 0; }, {}},
         {"AddDataBtn", Ondaxis::tr("Ajout"),
          Ondaxis::tr("|Ajoute les données dans la page courante de Kurvanta"),
          QStyle::SP_FileDialogNewFolder, [this] { AddDataBtnClick(); }, [n] { return n() > 1; },
          {}},
         {"RegSaveBtn", QStringLiteral("Kurvanta"),
          Ondaxis::tr("|Envoi des données courantes vers Kurvanta"), QStyle::SP_ArrowRight,
          [this] { RegSaveBtnClick(); }, [n] { return n() > 3; }, {}},
         {"BalayageBtn", Ondaxis::tr("Balayage"),
          Ondaxis::tr(
              "Balayage|Diagramme enregistré seul, un générateur réglant la fréquence"),
          QStyle::SP_MediaSeekForward, [this] { BalayageBtnClick(); }, {}, {}},
         {"ExitBtn", Ondaxis::tr("Quitter"), Ondaxis::tr("|Fin du mode diagramme de Bode"),
          QStyle::SP_DialogCloseButton, [this] { ExitBtnClick(); }, {}, {}}});
    static_cast<QHBoxLayout*>(ToolBar1->layout())->addStretch();
    // Kept apart because EnregistrementPossible reads the state of this button.
    EnregistreBtn = Bouton("EnregistreBtn");
    principal->addWidget(ToolBar1);

    // The progress of a sweep, shown while it runs.
    BalayagePanel = new QFrame(this);
    BalayagePanel->setObjectName(QStringLiteral("BalayagePanel"));
    auto* ligneBalayage = new QHBoxLayout(BalayagePanel);
    ligneBalayage->setContentsMargins(6, 2, 6, 2);
    // The progress text grows with the refusals: it is cut, the window
    // keeps its size.
    BalayageLabel = new TLabelElide(BalayagePanel);
    BalayageLabel->setObjectName(QStringLiteral("BalayageLabel"));
    BalayageProgress = new QProgressBar(BalayagePanel);
    BalayageProgress->setObjectName(QStringLiteral("BalayageProgress"));
    ArreterBtn = BoutonPlat(BalayagePanel, "ArreterBtn", Ondaxis::tr("Arrêter"),
                            Ondaxis::tr("|Arrête le balayage au plus tôt"));
    ligneBalayage->addWidget(BalayageLabel, 3);
    ligneBalayage->addWidget(BalayageProgress, 2);
    ligneBalayage->addWidget(ArreterBtn);
    // Stays hidden until Balaye shows it; the guard object there hides it again on each way out of
    // the run.
    BalayagePanel->hide();
    principal->addWidget(BalayagePanel);
    connect(ArreterBtn, &QToolButton::clicked, this, &TBodeForm::ArreterBtnClick);

    QVBoxLayout* panneau = nullptr;
    QHBoxLayout* milieu = CreeCorps(LargeurPanneau, 6, Oscillo, PanelValeur, panneau);
    // Builds one channel panel and returns its group box, handing the label back through the
    // reference parameter. The tag is the channel's index in Graphe. The click action captures the
    // member pointer by value, since it is called long after this helper has returned.
    const auto panneauBode = [&](const char* nom, const QString& titre, quint32 couleur, int tag,
                                 const QString& aide, QLabel*& label, const char* nomLabel,
                                 void (TBodeForm::*clic)()) {
        QGroupBox* g =
            CreePanneau(PanelValeur, nom, titre, nomLabel, label, aide, [this, clic] { (this->*clic)(); });
        g->setProperty("tag", tag);
        QPalette pg = g->palette();
        pg.setColor(QPalette::WindowText, CouleurVersQColor(couleur));
        g->setPalette(pg);
        QFont fg = g->font();
        fg.setBold(true);
        g->setFont(fg);
        label->setProperty("tag", tag);
        // Without this the channel colour set by CouleurLabel as the Window role would not be
        // painted behind the text.
        label->setAutoFillBackground(true);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumHeight(44);
        QFont fl = label->font();
        fl.setPointSize(18);
        label->setFont(fl);
        g->layout()->setContentsMargins(8, 6, 8, 8);
        panneau->addWidget(g);
        return g;
    };
    GroupBox1 = panneauBode("GroupBox1", Ondaxis::tr("Fréquence"), CouleurDefaut[0], 0,
                            Ondaxis::tr(AideFrequence), LabelFreq, "LabelFreq",
                            &TBodeForm::VoieFreqClick);
    GroupBox2 = panneauBode("GroupBox2", Ondaxis::tr("Gain"), CouleurDefaut[1], 1,
                            Ondaxis::tr(AideGrandeur), LabelGain, "LabelGain",
                            &TBodeForm::GainClick);
    PhaseGB = panneauBode("PhaseGB", Ondaxis::tr("Phase"), CouleurDefaut[2], 2,
                          Ondaxis::tr(AideGrandeur),
                          LabelPhase, "LabelPhase", &TBodeForm::PhaseClick);
    // The items count from 0 and voieRef from 1: item 0 is CH1, so the code adds or subtracts one
    // whenever it passes between them.
    NumVoieRG = new TGroupeRadio(QStringLiteral("NumVoieRG"), Ondaxis::tr("Voie de référence"),
                                 {QStringLiteral("CH1"), QStringLiteral("CH2")}, 2, PanelValeur);
    panneau->addWidget(NumVoieRG);
    // What the points recorded tell: cut-offs, resonance, slopes, margins.
    ResultatsGB = new QGroupBox(Ondaxis::tr("Résultats"), PanelValeur);
    ResultatsGB->setObjectName(QStringLiteral("ResultatsGB"));
    ResultatsLabel = new QLabel(ResultatsGB);
    ResultatsLabel->setObjectName(QStringLiteral("ResultatsLabel"));
    ResultatsLabel->setWordWrap(true);
    ResultatsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(ResultatsGB))->addWidget(ResultatsLabel);
    panneau->addWidget(ResultatsGB);
    panneau->addStretch();
    principal->addLayout(milieu, 1);

    principal->addWidget(CreeLigneEtat("StatusBar"));

    // Must come after all the widgets above: it gives the labels to the channels, sets the
    // reference buttons and fills the results text.
    FormCreate();
    SuitControles();
    // A diagram left by a run that did not end is offered back.
    ActiveRecuperation(QStringLiteral("bode"), *Graphe);

    // The size the window takes when it is restored from the maximised state set next.
    resize(1000, 600);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The settings are saved here, while Graphe still exists: members are destroyed after this body.
// EcritConfig lets no exception out, which a destructor could not afford.
TBodeForm::~TBodeForm() {
    // FormDestroy.
    EcritConfig();
    // Cleared only when it still points here, so that a newer window that took the global pointer
    // keeps it.
    if (BodeForm == this) BodeForm = nullptr;
}

void TBodeForm::FormCreate() {
    // Created first: the callbacks below and the rest of this method dereference it.
    Graphe = std::make_unique<Tgraphe>();
    Oscillo->Dessine = [this](QPainter& p, const QRect& zone) { OscilloPaint(p, zone); };
    // A picture's legend names the channels as the screen does (φ).
    Oscillo->Legende = [this] {
        QList<TEntreeLegende> l = LegendeGraphe(*Graphe);
        for (TEntreeLegende& e : l)
            e.texte = TexteEcran(e.texte);
        return l;
    };
    for (auto& v : Graphe->voie)
        v->incertitude.fill(0);
    InitVoies();
    // A .KV3 file saved carries the results in its page comment.
    Graphe->CommentairePage = [this] { return CommentaireResultats(*Graphe); };
    // After InitVoies, because the values the channels hold at this point serve as defaults for
    // keys absent from the file.
    LitConfig();
    VoieOsc = NouvellesVoiesBode();
    AfficheBoutons();
}

void TBodeForm::InitVoies() {
    InitGrapheBode(*Graphe);
    // The order fixes the meaning of the indices used throughout: 0 is the frequency, 1 the gain,
    // 2 the phase. Both arrays must follow it, or values would appear under the wrong title.
    const std::array<QLabel*, NbreVoies> labels{LabelFreq, LabelGain, LabelPhase};
    const std::array<QGroupBox*, NbreVoies> groupes{GroupBox1, GroupBox2, PhaseGB};
    for (size_t k = 0; k < NbreVoies; ++k) {
        Graphe->voie[k]->LabelVoie = labels[k];
        Graphe->voie[k]->GBvoie = groupes[k];
    }
    for (int k = 0; k < NbreVoies; ++k) {
        const Tvoie& v = *Graphe->voie[static_cast<size_t>(k)];
        CouleurLabel(v.LabelVoie, v.couleur);
    }
}

// --- Settings --------------------------------------------------------------------

void TBodeForm::LitConfig() {
    try {
        const TFichierIni ini(NomFichierIni);
        LitConstante(ini);
        Tvoie& f = *Graphe->voie[0];
        Tvoie& g = *Graphe->voie[1];
        Tvoie& p = *Graphe->voie[2];

        f.maxi = ini.ReadFloat(Section, QStringLiteral("MaxiF"), f.maxi);
        f.mini = ini.ReadFloat(Section, QStringLiteral("MiniF"), f.mini);
        // The tests are written as negations so that a NaN from the file fails them too. A lower
        // bound of 0.5 becomes 1; with bounds 100 and 50 the upper one becomes 1000, one decade
        // above the lower.
        if (!(f.mini > 1)) f.mini = 1;
        if (!(f.maxi > f.mini)) f.maxi = 10 * f.mini;
        f.AxeLog = ini.ReadBool(Section, QStringLiteral("LogX"), true);

        g.maxi = ini.ReadFloat(Section, QStringLiteral("MaxiGain"), g.maxi);
        g.mini = ini.ReadFloat(Section, QStringLiteral("MiniGain"), g.mini);
        // Same form of test for the gain: a negative or NaN lower bound becomes 0, and an upper
        // bound not above it becomes the lower one plus 1.
        if (!(g.mini >= 0)) g.mini = 0;
        if (!(g.maxi > g.mini)) g.maxi = g.mini + 1;
        g.couleur = static_cast<quint32>(
            ini.ReadInteger(Section, QStringLiteral("CouleurG"), static_cast<int>(g.couleur)));
        g.AxedB = ini.ReadBool(Section, QStringLiteral("LogY"), true);
        // A decibel axis takes a logarithm, so it cannot start at zero. A bound under 1e-5 is
        // raised to 0.01, which is -40 dB.
        if (g.AxedB && g.mini < 1e-5) g.mini = 0.01;

        p.couleur = static_cast<quint32>(
            ini.ReadInteger(Section, QStringLiteral("CouleurP"), static_cast<int>(p.couleur)));
        // Read before the phase bounds, since the fallback for them adds a quarter turn in the
        // current unit: 90 or about 1.571.
        AngleDegre = ini.ReadBool(Section, QStringLiteral("Degre"), true);
        p.Unite = AngleDegre ? QStringLiteral("°") : QStringLiteral("rad");
        p.maxi = ini.ReadFloat(Section, QStringLiteral("MaxiPhase"), p.maxi);
        p.mini = ini.ReadFloat(Section, QStringLiteral("MiniPhase"), p.mini);
        if (!(p.maxi > p.mini)) p.maxi = p.mini + QuartDeTourExact();
        p.Active = ini.ReadBool(Section, QStringLiteral("PhaseActive"), true);

        // A reference other than CH1 or CH2 cannot be used: CH1.
        const int ref = ini.ReadInteger(Section, QStringLiteral("Ref"), 1);
        voieRef = (ref == 1 || ref == 2) ? ref : 1;
    } catch (const Erreur&) {
        // An unreadable file leaves the defaults.
    }
    // Outside the try block so that the widgets match the values in memory even when reading
    // stopped half way.
    NumVoieRG->SetItemIndex(voieRef - 1);
    for (int k = 0; k < NbreVoies; ++k) {
        const Tvoie& v = *Graphe->voie[static_cast<size_t>(k)];
        CouleurLabel(v.LabelVoie, v.couleur);
    }
    AffichePhaseActive();
}

// The unit and the reference travel with the recovered series because the recorded phases depend
// on them. AppliqueRecuperation reads the same two keys, so a key changed here must change there.
TReglagesRecuperation TBodeForm::ReglagesRecuperation() const {
    return {{QStringLiteral("Degre"), AngleDegre ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("Ref"), QString::number(voieRef)}};
}

void TBodeForm::AppliqueRecuperation(const TReglagesRecuperation& reglages) {
    // The file holds the channels measured (0 .. DerniereVoie): a series
    // recorded without the phase has none, whatever the vectors held.
    for (int k = Graphe->DerniereVoie + 1; k < NbreVoies; ++k)
        for (int i = 0; i < std::clamp(Graphe->NbrePoints, 0, TailleVecteur); ++i)
            Graphe->voie[static_cast<size_t>(k)]->valeur[i] =
                std::numeric_limits<double>::quiet_NaN();
    // A missing key keeps the current unit, and a value other than "0" means degrees. The phases
    // are not converted: they were recorded in the unit given by the file.
    AngleDegre = reglages.value(QStringLiteral("Degre"), AngleDegre ? QStringLiteral("1")
                                                                    : QStringLiteral("0")) !=
                 QStringLiteral("0");
    // A missing or unreadable reference converts to 0, which fails the test below and leaves the
    // current reference in place.
    const int ref = reglages.value(QStringLiteral("Ref")).toInt();
    voieRef = (ref == 1 || ref == 2) ? ref : voieRef;
    NumVoieRG->SetItemIndex(voieRef - 1);
    for (int k = 0; k < NbreVoies; ++k) {
        const Tvoie& v = *Graphe->voie[static_cast<size_t>(k)];
        CouleurLabel(v.LabelVoie, v.couleur);
    }
    AffichePhaseActive();
    AfficheBoutons();
    Redessine();
}

// DerniereVoie is the upper limit of the loops that show, record and draw the channels. Setting it
// to 1 therefore takes the phase out of them all without touching its values.
void TBodeForm::AffichePhaseActive() {
    if (Graphe->voie[2]->Active) {
        Graphe->DerniereVoie = 2;
        PhaseGB->setTitle(Ondaxis::tr("Phase"));
    } else {
        Graphe->DerniereVoie = 1;
        LabelPhase->clear();
        PhaseGB->setTitle(Ondaxis::tr("Phase désactivée"));
    }
}

// Called from the destructor, hence the catch of everything. The values are those in memory,
// including phase bounds rounded by ArrondiPhase during a drawing.
void TBodeForm::EcritConfig() {
    try {
        TFichierIni ini(NomFichierIni);
        const Tvoie& f = *Graphe->voie[0];
        const Tvoie& g = *Graphe->voie[1];
        const Tvoie& p = *Graphe->voie[2];
        ini.WriteFloat(Section, QStringLiteral("MaxiF"), f.maxi);
        ini.WriteFloat(Section, QStringLiteral("MiniF"), f.mini);
        ini.WriteBool(Section, QStringLiteral("LogX"), f.AxeLog);
        ini.WriteFloat(Section, QStringLiteral("MaxiGain"), g.maxi);
        ini.WriteFloat(Section, QStringLiteral("MiniGain"), g.mini);
        ini.WriteInteger(Section, QStringLiteral("couleurG"), static_cast<int>(g.couleur));
        ini.WriteBool(Section, QStringLiteral("logY"), g.AxedB);
        ini.WriteInteger(Section, QStringLiteral("couleurP"), static_cast<int>(p.couleur));
        ini.WriteBool(Section, QStringLiteral("Degre"), AngleDegre);
        ini.WriteFloat(Section, QStringLiteral("MaxiPhase"), p.maxi);
        ini.WriteFloat(Section, QStringLiteral("MiniPhase"), p.mini);
        ini.WriteBool(Section, QStringLiteral("PhaseActive"), p.Active);
        ini.WriteInteger(Section, QStringLiteral("Ref"), voieRef);
        ini.UpdateFile();
    } catch (...) {
        // A settings file that cannot be written is not reported.
    }
}

// --- Buttons and texts -------------------------------------------------------------

void TBodeForm::AfficheBoutons() {
    // Call this after a change in the number of points or in the busy state: the button rules and
    // the results text are both worked out afresh, nothing being updated by itself.
    AppliqueRegles();
    AfficheResultats();
}

void TBodeForm::AfficheResultats() {
    // Computed from the whole series each time, so undoing a point or changing the unit needs no
    // separate update. An empty list means that no result could be drawn from the points.
    const QStringList lignes = bode::LignesResultats(ResultatsBode(*Graphe));
    ResultatsLabel->setText(lignes.isEmpty() ? Ondaxis::tr("Pas assez de points")
                                             : lignes.join(QChar('\n')));
}

// Relies on the button's state, so the answer is as fresh as the last AfficheBoutons.
bool TBodeForm::EnregistrementPossible() const {
    return EnregistreBtn->isEnabled();
}

// For display only. The channel keeps its stored name, which files and transfers use.
QString TBodeForm::TexteEcran(const QString& texte) {
    QString r = texte;
    r.replace(SymbolePhase, SymbolePhaseEcran);
    r.replace(SymbolePi, SymbolePiEcran);
    return r;
}

// Shows the value just read, not a recorded one. It may throw for a value the axis cannot express,
// and EnregistrePoint counts on that happening before it stores anything.
QString TBodeForm::TexteValeur(const Tvoie& v) {
    // A missing value reads "erreur" whatever the axis.
    if (std::isnan(v.valeurCourante)) return TexteEcran(v.Nom) + Ondaxis::tr("=erreur");
    return TexteEcran(v.AffVoltmetre());
}

// --- Recording ---------------------------------------------------------------------

void TBodeForm::EnregistreBtnClick() {
    // A click can arrive while a reading or a sweep is handling events; a second reading started
    // inside the first would share its buffers and its connection.
    if (lectureEnCours_ || balayageEnCours_) return;
    // Another exchange with the instrument is waiting for its reply: a
    // reading now would break it.
    if (poste_.Tvc1() && poste_.Tvc1()->occupe()) return;
    try {
        EnregistrePoint();
    } catch (const std::exception& e) {
        // The buttons were refreshed during the reading, while the flag was up. It is down again
        // by now, so they need another pass before the error is shown.
        AfficheBoutons();
        GestionnaireErreur(e);
    }
}

// Returns true only when a point was added. A full series or a reading the analysis did not accept
// gives false; connection and display errors come out as exceptions. The button passes the default
// options, the sweep passes the frequency it has set.
bool TBodeForm::EnregistrePoint(const TOptionsPointBode& options) {
    if (Graphe->NbrePoints >= MaxiPoints) return false;
    lectureEnCours_ = true;
    // Lowers the flag if the reading throws; otherwise one failed exchange would block every later
    // click.
    struct TFin {
        bool& b;
        ~TFin() { b = false; }
    } fin{lectureEnCours_};
    voieRef = NumVoieRG->ItemIndex() + 1;
    bool gammeModifiee = false;
    const TPointBode point = LectureCourbes(gammeModifiee, options);
    // Kept for the sweep, which must tell a frequency set aside from other refusals once this
    // method has returned a plain false.
    dernierPoint_ = point;
    // Lowered here rather than at the end of the method, so that the refresh of the buttons below
    // already sees the reading as finished.
    lectureEnCours_ = false;
    if (point != TPointBode::Mesure) return false;

    // The label texts first: a value that cannot be shown records nothing.
    const int derniere = Graphe->DerniereVoie;
    // All texts are built before any label changes. If the phase text threw after the gain label
    // had been set, the screen would show half of a point that was never recorded.
    QStringList textes;
    for (int j = 0; j <= derniere; ++j)
        textes << TexteValeur(*Graphe->voie[static_cast<size_t>(j)]);
    for (int j = 0; j <= derniere; ++j)
        Graphe->voie[static_cast<size_t>(j)]->LabelVoie->setText(textes[j]);
    // A new range redraws every point; otherwise the new point is added
    // as a square.
    if (gammeModifiee) premierCarre_ = Graphe->NbrePoints + 1;
    // With 12 points and an unchanged range, premierCarre_ may be 12 and the new point, at index
    // 12, is drawn as a square. With a new range it was set to 13, so the loop over squares starts
    // past the new point.
    EnregistrePointBode(*Graphe);
    NonSauve = true;
    NoteSerie(); // durable before it shows
    AfficheBoutons();
    Oscillo->update();
    return true;
}

TPointBode TBodeForm::LectureCourbes(bool& gammeModifiee, const TOptionsPointBode& options) {
    // The other methods may find no instrument connected; only an exception tells the caller why
    // there is no reading.
    if (!poste_.Tvc1()) throw Erreur(Ondaxis::tr("TekVisa non installé"));
    // The hourglass for the time of the transfers; the analysis's messages
    // come after it.
    std::optional<TSablier> sablier(std::in_place);
    AfficheBoutons();
    // Forwards the progress text and ends the hourglass at the message that closes the CH2
    // transfer. The comparison is on the whole translated text, so it must stay identical to the
    // one sent by the measurement. If it never comes, the hourglass ends on return.
    const auto statut = [&](const QString& texte) {
        Statut(texte);
        if (texte == Ondaxis::tr("lecture de CH%1 terminée").arg(2)) sablier.reset();
    };
    return MesurePointBode(poste_.Session(), poste_.fichierDebug, VoieOsc, NbrePointsOsc, incX,
                           NbrePointsPeriode, *Graphe, voieRef, gammeModifiee, statut, options);
}

// --- Other buttons -------------------------------------------------------------------

void TBodeForm::UndoBtnClick() {
    if (Occupee()) return;
    // Only the count drops. The values stay in the vectors beyond it, where the loops here do not
    // go.
    if (Graphe->NbrePoints > 0) --Graphe->NbrePoints;
    NoteSerie();
    Redessine();
    AfficheBoutons();
}

void TBodeForm::ResetDataBtnClick() {
    if (Occupee()) return;
    // Asked before anything changes, so a refusal leaves both the series and its recovery copy as
    // they were.
    if (!Confirme(Ondaxis::tr("Suppression des données courantes"))) return;
    Graphe->NbrePoints = 0;
    AbandonneSerie(); // given up on purpose: it goes aside
    Redessine();
    AfficheBoutons();
}

void TBodeForm::AddDataBtnClick() {
    if (Occupee()) return;
    // The link form is a global that may be absent; this is checked at each click rather than
    // once.
    if (!FormDDE) {
        Dialogues().Erreur(Ondaxis::tr("La liaison avec Kurvanta n'est pas disponible."));
        return;
    }
    try {
        FormDDE->AjouteDonneesMultimetre(*Graphe);
    } catch (const std::exception& e) {
        GestionnaireErreur(e);
    }
    // The points are sorted now.
    NoteSerie();
    Redessine();
}

void TBodeForm::RegSaveBtnClick() {
    if (Occupee()) return;
    if (!FormDDE || !ConstanteDlg) {
        Dialogues().Erreur(Ondaxis::tr("La liaison avec Kurvanta n'est pas disponible."));
        return;
    }
    // Nothing is sent when the dialog is cancelled, and the points still count as unsaved.
    if (ConstanteDlg->exec() != QDialog::Accepted) return;
    try {
        // The points count as saved only once Kurvanta took them.
        if (FormDDE->EnvoieDonneesMultimetre(true, true, *Graphe,
                                             QStringLiteral("Diagramme de Bode avec ") +
                                                 poste_.IdentiteScope()))
            NonSauve = false;
    } catch (const std::exception& e) {
        GestionnaireErreur(e);
    }
    // Sorted, the phase unwrapped.
    NoteSerie();
    Redessine();
}

// A cancelled or failed save changes nothing on screen. After a successful one the indices no
// longer follow the order of recording, so the squares, which go by index, must be folded into a
// full drawing.
TFormMode::TSauvegarde TBodeForm::SaveItemClick() {
    const TSauvegarde r = Sauvegarde([this](const QString& chemin) { Graphe->SaveData(chemin); });
    // Sorted by frequency now.
    if (r == TSauvegarde::Faite) Redessine();
    return r;
}

void TBodeForm::ExitBtnClick() {
    close();
}

// --- Axis dialogs -------------------------------------------------------------------

void TBodeForm::VoieFreqClick() {
    if (Occupee()) return;
    // The new object is not stored here: its constructor has to register it in the global pointer,
    // which the next line reads back. Later clicks reuse the same dialog.
    if (!VoieXDlg) new TVoieXDlg(this);
    TVoieXDlg* dlg = VoieXDlg;
    // Set at each opening, because a dialog kept from an earlier window would otherwise have no
    // channel to work on.
    dlg->voieLue = Graphe->voie[0].get();
    const int resultat = dlg->exec();
    // The dialog may outlive this window: it keeps no pointer into it.
    if (VoieXDlg == dlg) dlg->voieLue = nullptr;
    // The arrows changed the range already, even on Cancel.
    NoteSerie();
    Redessine();
    if (resultat != QDialog::Accepted) return;
    CouleurLabel(LabelFreq, Graphe->voie[0]->couleur);
    AfficheBoutons();
}

void TBodeForm::GainClick() {
    if (Occupee()) return;
    if (!VoieGainDlg) new TVoieGainDlg(*Graphe, this);
    const int resultat = VoieGainDlg->exec();
    // Done before the result is tested, as for the frequency: a range changed inside the dialog
    // takes effect even if the user then cancels.
    NoteSerie();
    Redessine();
    if (resultat != QDialog::Accepted) return;
    CouleurLabel(LabelGain, Graphe->voie[1]->couleur);
    AfficheBoutons();
}

void TBodeForm::PhaseClick() {
    if (Occupee()) return;
    if (!VoiePhaseDlg) new TVoiePhaseDlg(*Graphe, this);
    // Remembered because the dialog changes the global unit itself; comparing afterwards is the
    // only way to know that the recorded phases must be converted.
    const bool degre = AngleDegre;
    const int resultat = VoiePhaseDlg->exec();
    Tvoie& p = *Graphe->voie[2];
    // A unit change is made at once, even on Cancel, and the phases
    // recorded follow it: one series, one unit, the column's.
    p.Unite = AngleDegre ? QStringLiteral("°") : QStringLiteral("rad");
    if (AngleDegre != degre) {
        // Going from degrees to radians, a recorded 90 becomes about 1.571. This must run once per
        // change of unit, hence the test above.
        ConvertitPhases(*Graphe, AngleDegre);
        // The value shown changes unit with the series.
        if (!LabelPhase->text().isEmpty()) LabelPhase->setText(TexteValeur(p));
    }
    NoteSerie();
    Redessine();
    if (resultat != QDialog::Accepted) return;
    CouleurLabel(LabelPhase, p.couleur);
    // The dialog can turn the phase on or off; this updates DerniereVoie and the panel title to
    // match.
    AffichePhaseActive();
    AfficheBoutons();
}

// --- Drawing ----------------------------------------------------------------------------

void TBodeForm::Redessine() {
    // Marks the whole series as belonging to the full drawing. The loop over squares then starts
    // at the count and draws nothing until another point is recorded.
    premierCarre_ = Graphe->NbrePoints;
    Oscillo->update();
}

// Puts the phase axis on whole quarter turns within two either way. In degrees, -200 and 100 give
// -2.2 and 1.1 quarter turns, so -180 and 90. The channel's own bounds are changed, and so are the
// settings saved later.
void TBodeForm::ArrondiPhase() {
    Tvoie& p = *Graphe->voie[2];
    const double q = QuartDeTourExact();
    // Must precede the rounding: a NaN would pass through the truncation and through each
    // comparison after it.
    if (!std::isfinite(p.mini)) p.mini = -2 * q;
    if (!std::isfinite(p.maxi)) p.maxi = 2 * q;
    p.mini = q * QuartsDeTour(p.mini);
    p.maxi = q * QuartsDeTour(p.maxi);
    if (p.maxi > 2 * q) p.maxi = 2 * q;
    if (p.mini < -2 * q) p.mini = -2 * q;
    // Bounds of 30 and 60 both truncate to 0. A quarter turn is added, giving 0 to 90, since an
    // axis of zero length could not be scaled.
    if (p.maxi == p.mini) p.maxi = p.mini + q;
}

void TBodeForm::OscilloPaint(QPainter& painter, const QRect& zone) {
    if (Graphe->voie[2]->Active) ArrondiPhase();
    // The painter is only borrowed for this call. The pointer is cleared at the end, because it
    // would dangle once the paint event is over.
    Graphe->Canvas.painter = &painter;
    Graphe->Canvas.ClipRect = zone;
    {
        // The inner block ends the borrowed name right after the drawing, so that the stored name
        // is back before other code can read it.
        const NomProvisoire nom(*Graphe->voie[2], TexteEcran(Graphe->voie[2]->Nom));
        Graphe->DrawG(zone);
    }
    // The points recorded since the last full drawing: plain squares.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Intersecting keeps the clip already set by the caller while holding the squares inside the
    // plot area.
    painter.setClipRect(Graphe->LimiteCourbe, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    const int d = Graphe->dimPoint;
    const Tvoie& f = *Graphe->voie[0];
    const int derniere = Graphe->DerniereVoie;
    for (int i = std::max(premierCarre_, 0); i < Graphe->NbrePoints; ++i) {
        // Without a frequency there is no abscissa, so the point is skipped for all channels. A
        // missing gain or phase, tested below, skips just that channel's square.
        if (std::isnan(f.valeur[i])) continue;
        const int x = f.GrandeurToEcran(f.valeur[i]);
        for (int j = 1; j <= derniere; ++j) {
            const Tvoie& v = *Graphe->voie[static_cast<size_t>(j)];
            if (std::isnan(v.valeur[i])) continue;
            const int y = v.GrandeurToEcran(v.valeur[i]);
            painter.setBrush(CouleurVersQColor(v.couleur));
            // A half size of 3 gives a square 6 pixels wide. There is no outline, the pen being
            // off.
            painter.drawRect(QRect(x - d, y - d, 2 * d, 2 * d));
        }
    }
    painter.restore();
    Graphe->Canvas.painter = nullptr;
}

// --- Clicks, closing ------------------------------------------------------------------------

bool TBodeForm::eventFilter(QObject* objet, QEvent* event) {
    // A new size means a full repaint at a new scale, so the squares are folded into it. The event
    // itself goes on to the base class.
    if (event->type() == QEvent::Resize && objet == Oscillo) premierCarre_ = Graphe->NbrePoints;
    return TFormMode::eventFilter(objet, event);
}

// An emptied series asks for nothing, even if NonSauve is still set from points since removed.
bool TBodeForm::DemandeSauvegarde() const {
    return Graphe->NbrePoints > 0 && NonSauve;
}

// Returns false in every case; the window is not closed from here. The user's yes sets
// arretDemande_, which the sweep polls, and Balaye posts the close at its end. That post is
// handled after Balaye has returned and lowered its flag, so the second attempt finds the window
// idle. fermetureDemandee_ keeps the question from being asked twice.
bool TBodeForm::FermetureOccupee() {
    // A reading ends first; a sweep is stopped at once on the user's word,
    // and the window closes as it ends.
    if (balayageEnCours_ && !fermetureDemandee_ &&
        Confirme(Ondaxis::tr("Un balayage est en cours. L'arrêter et fermer la fenêtre ?"))) {
        fermetureDemandee_ = true;
        arretDemande_ = true;
    }
    return false;
}

// --- Automatic sweep ---------------------------------------------------------------

namespace {

const QString SectionBalayage = QStringLiteral("Balayage");

} // namespace

// Gathers the sweep's settings in three steps: last values from the settings file, the user's
// changes in the dialog, then the file again before the run starts. Values that survive a crash or
// a stop are thus those last accepted.
void TBodeForm::BalayageBtnClick() {
    if (lectureEnCours_ || balayageEnCours_) return;
    TBalayageDlg dlg(this);
    TParametresBalayage p;
    QString ressource;
    {
        const TFichierIni ini(NomFichierIni);
        ressource = ini.ReadString(SectionBalayage, QStringLiteral("Ressource"), QString());
        p.de = ini.ReadFloat(SectionBalayage, QStringLiteral("De"), p.de);
        p.a = ini.ReadFloat(SectionBalayage, QStringLiteral("A"), p.a);
        p.parDecade = ini.ReadInteger(SectionBalayage, QStringLiteral("ParDecade"), p.parDecade);
        p.amplitude = ini.ReadFloat(SectionBalayage, QStringLiteral("Amplitude"), p.amplitude);
        p.attenteMs = ini.ReadInteger(SectionBalayage, QStringLiteral("Attente"), p.attenteMs);
        p.moyenne = ini.ReadInteger(SectionBalayage, QStringLiteral("Moyenne"), p.moyenne);
    }
    QStringList trouvees;
    // A failed search leaves the list empty and the dialog still opens; the error is not shown.
    try {
        const QVariant l = poste_.NouveauControle()->FindList();
        trouvees = l.toStringList();
    } catch (const std::exception&) {
    }
    // Only what can drive the signal of the scope in use is offered.
    const QString scope = poste_.Tvc1() ? poste_.Tvc1()->Descriptor() : QString();
    const QStringList generateurs = GenerateursPossibles(trouvees, scope);
    dlg.FixeRessources(generateurs);
    // The file may hold numbers outside what the dialog takes, so they are brought into range
    // first: a negative wait becomes 0, and zero points per decade becomes 1.
    dlg.Fixe(GenerateurPropose(generateurs, scope, ressource), p.de, p.a,
             std::clamp(p.parDecade, 1, ParDecadeMaxi), p.amplitude, std::max(0, p.attenteMs),
             std::clamp(p.moyenne, 1, MoyenneBalayageMaxi));
    // Gives the dialog the same check that Balaye makes, fed from its fields as they stand, so
    // both apply one set of rules.
    dlg.Verification = [](const TBalayageDlg& d) {
        TParametresBalayage q;
        q.de = d.De();
        q.a = d.A();
        q.parDecade = d.ParDecade();
        q.amplitude = d.Amplitude();
        q.attenteMs = d.AttenteMs();
        q.moyenne = d.Moyenne();
        return VerifieParametres(q);
    };
    if (dlg.exec() != QDialog::Accepted) return;
    p.de = dlg.De();
    p.a = dlg.A();
    p.parDecade = dlg.ParDecade();
    p.amplitude = dlg.Amplitude();
    p.attenteMs = dlg.AttenteMs();
    p.moyenne = dlg.Moyenne();
    try {
        TFichierIni ini(NomFichierIni);
        ini.WriteString(SectionBalayage, QStringLiteral("Ressource"), dlg.Ressource());
        ini.WriteFloat(SectionBalayage, QStringLiteral("De"), p.de);
        ini.WriteFloat(SectionBalayage, QStringLiteral("A"), p.a);
        ini.WriteInteger(SectionBalayage, QStringLiteral("ParDecade"), p.parDecade);
        ini.WriteFloat(SectionBalayage, QStringLiteral("Amplitude"), p.amplitude);
        ini.WriteInteger(SectionBalayage, QStringLiteral("Attente"), p.attenteMs);
        ini.WriteInteger(SectionBalayage, QStringLiteral("Moyenne"), p.moyenne);
        ini.UpdateFile(); // a failed write is ignored
    } catch (const std::exception&) {
    }
    Balaye(p, dlg.Ressource());
}

namespace {

// While a sweep runs its waits handle every event, so that "Arrêter" and
// the closing of the window act at once; every other input (the main
// window's buttons, keys, the disabled panels) waits. A modal box (the
// question at closing) takes its input.
class TSaisieBalayage : public QObject {
public:
    // Installed on the application object, so it sees the events of all widgets in this thread,
    // not just those of the window. The destructor removes it, which limits the blocking to the
    // object's scope.
    explicit TSaisieBalayage(QWidget* permis) : permis_(permis) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TSaisieBalayage() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu: {
            // Qt hands a mouse or key event first to the native window object, then to the widget.
            // Stopping it at the first stage would keep it from the stop button too, so receivers
            // that are not widgets are let through.
            auto* w = qobject_cast<QWidget*>(objet);
            if (!w) return false;
            if (w == permis_) return false;
            const QWidget* modal = QApplication::activeModalWidget();
            // Compares windows rather than widgets, so that the buttons inside the box are covered
            // as well as the box itself.
            if (modal && w->window() == modal) return false;
            return true;
        }
        // Painting, timers and close requests pass: the progress display stays live and the window
        // can still be asked to close.
        default:
            return false;
        }
    }

private:
    QWidget* permis_;
};

} // namespace

// Runs one sweep and returns its result after showing it. The frequency steps themselves are in
// the free function of the same name; this method prepares the generator, locks the window and
// supplies the actions. A result still at its defaults means that the run did not start.
TResultatBalayage TBodeForm::Balaye(const TParametresBalayage& p, const QString& ressource) {
    TResultatBalayage r;
    if (lectureEnCours_ || balayageEnCours_ || !poste_.Tvc1()) return r;
    // Checked again because the parameters need not have come through the dialog.
    if (const QString erreur = VerifieParametres(p); !erreur.isEmpty()) {
        Dialogues().Erreur(erreur);
        return r;
    }
    std::unique_ptr<TLiaisonGenerateur> generateur;
    // The generator is opened, identified and set up before any flag or panel changes, so a
    // failure here can return at once with the window as it was.
    try {
        generateur = std::make_unique<TLiaisonGenerateur>(
            poste_.NouveauControle(), LitReglagesGenerateur(TFichierIni(NomFichierIni)),
            &poste_.fichierDebug);
        generateur->Ouvre(ressource);
        generateur->Identifie();
        generateur->PrepareSortie(p.amplitude);
    } catch (const std::exception& e) {
        GestionnaireErreur(e);
        return r;
    }
    Statut(Ondaxis::tr("Générateur : %1").arg(generateur->Identite()));
    balayageEnCours_ = true;
    arretDemande_ = false;
    fermetureDemandee_ = false;
    ToolBar1->setEnabled(false);
    PanelValeur->setEnabled(false);
    BalayagePanel->show();
    // Restores the window on each way out, exceptions included. It acts on return, after the
    // closing messages, so the controls stay disabled while an error box is open.
    struct TFin {
        TBodeForm* f;
        ~TFin() {
            f->balayageEnCours_ = false;
            f->ToolBar1->setEnabled(true);
            f->PanelValeur->setEnabled(true);
            f->BalayagePanel->hide();
            f->AfficheBoutons();
        }
    } fin{this};

    // What the analysis refuses is noted, counted and shown, never in a
    // box that would hold the run until someone clicks OK.
    QString dernierRefus;
    int refus = 0;
    // The index counts from 0 and the text from 1: index 4 of 20 reads "Point 5 sur 20" while the
    // bar stands at 4, the points already dealt with.
    const auto progression = [&](int i, int n, double f) {
        BalayageProgress->setRange(0, n);
        BalayageProgress->setValue(i);
        QString t = Ondaxis::tr("Point %1 sur %2 : %3")
                        .arg(i + 1)
                        .arg(n)
                        .arg(Graphe->voie[0]->StrValeur(f));
        if (refus > 0)
            t += Ondaxis::tr(" (%1 refusé(s), dernier : %2)").arg(refus).arg(dernierRefus);
        BalayageLabel->FixeTexte(t);
    };
    // The last progress received. A refusal arrives without its position, so these let the text be
    // redrawn with the new count.
    int indice = 0, total = 0;
    double frequence = 0;

    // Supplies the actions that talk to the scope and the generator. Those assigned below belong
    // to this window and capture its local variables by reference, so they must not be used once
    // this method has returned.
    TActionsBalayage a = ActionsInstruments(*poste_.Tvc1(), poste_.Session(), poste_.fichierDebug,
                                            *generateur, VoieOsc, NbrePointsOsc, incX, *Graphe);
    a.enregistre = [&](double f) {
        QString motif;
        bool fait = false;
        // Reset before each point: if the reading throws or stops early, the outcome of the
        // previous point must not be taken for this one.
        dernierPoint_ = TPointBode::Refuse;
        {
            // Catches the analysis's messages while this block lasts. The first is kept as the
            // reason, later ones being ignored.
            const TMessagesRetenus retenus([&motif](const QString& m) {
                if (motif.isEmpty()) motif = m;
            });
            try {
                // Only a mathematical error is turned into a refusal here. Others, such as a lost
                // connection, leave through this action to the sweep that called it.
                fait = EnregistrePoint({true, f});
            } catch (const EMathError& e) {
                // A value that cannot be shown (a gain of zero on a
                // decibel axis): that point is refused, the run goes on.
                motif = e.texte();
            }
        }
        if (!fait) {
            ++refus;
            dernierRefus = motif.isEmpty() ? Ondaxis::tr("point refusé") : motif;
            poste_.fichierDebug.Ecrit(QStringLiteral("Balayage : point refusé à %1 Hz : %2")
                                          .arg(NombreToStrPoint(frequence))
                                          .arg(dernierRefus));
            progression(indice, total, frequence);
        }
        TIssuePoint issue(fait);
        // A frequency set aside is reported apart from a plain refusal, with the frequency
        // actually measured, so that the sweep can tell the two cases apart.
        if (dernierPoint_ == TPointBode::FrequenceEcartee) {
            issue.frequenceEcartee = true;
            issue.frequenceMesuree = Graphe->voie[0]->valeurCourante;
        }
        return issue;
    };
    a.refus = [&](double, const QString& motif) {
        ++refus;
        dernierRefus = motif;
        progression(indice, total, frequence);
    };
    // The wait rereads the stop flag as it goes, so a long settling time does not delay "Arrêter".
    a.attend = [&](int ms) { AttendInterruptible(ms, [&] { return arretDemande_; }); };
    a.arret = [&] {
        QCoreApplication::processEvents(); // a click on "Arrêter"
        return arretDemande_;
    };
    a.progression = [&](int i, int n, double f) {
        // Stored before the display, because events handled below and later refusals rely on the
        // current position.
        indice = i;
        total = n;
        frequence = f;
        progression(i, n, f);
        QCoreApplication::processEvents();
    };
    {
        // The input block covers the run alone; the message boxes that follow it are not affected.
        const TSaisieBalayage saisie(ArreterBtn);
        TParametresBalayage q = p;
        // The reference is read once for the sweep and the window alike. EnregistrePoint reads the
        // buttons again for each point, but the panel is disabled, so the user cannot change it in
        // between.
        q.voieRef = voieRef = NumVoieRG->ItemIndex() + 1;
        // The leading :: calls the free function; without it the name would mean this method.
        r = ::Balaye(q, a);
    }
    BalayageProgress->setValue(BalayageProgress->maximum());
    const QString refuses =
        r.refuses > 0 ? Ondaxis::tr(", %1 refusé(s)").arg(r.refuses) : QString();
    // The order of the cases matters. An error comes first even if points were recorded, then a
    // run that recorded nothing, then a full series, and last a stop or a normal end, which differ
    // only in their wording.
    if (!r.erreur.isEmpty()) {
        Dialogues().Erreur(Ondaxis::tr("Balayage interrompu après %1 point(s) : %2")
                               .arg(r.enregistres)
                               .arg(r.erreur));
    } else if (const QString sans = MessageSansPoint(r); !sans.isEmpty()) {
        // Nothing recorded: said as a failure, with its reason.
        Statut(sans);
        Dialogues().Erreur(sans);
    } else if (r.plein) {
        Statut(Ondaxis::tr("Balayage arrêté : limite de %1 points atteinte, %2 point(s) "
                           "enregistré(s)")
                   .arg(MaxiPoints)
                   .arg(r.enregistres) +
               refuses);
    } else {
        Statut((r.arrete ? Ondaxis::tr("Balayage arrêté : %1 point(s) enregistré(s)")
                         : Ondaxis::tr("Balayage terminé : %1 point(s) enregistré(s)"))
                   .arg(r.enregistres) +
               refuses);
    }
    // The closing asked during the run, now that it is over.
    if (fermetureDemandee_) QTimer::singleShot(0, this, &QWidget::close);
    return r;
}
