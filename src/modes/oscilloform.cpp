#include "modes/oscilloform.h"

#include "data/application.h"
#include "data/dialogues.h"
#include "data/emplacement.h"
#include "data/erreurs.h"
#include "dialogs/constantedlg.h"
#include "display/grapheosc.h"
#include "transport/tvc.h"
#include "link/formdde.h"
#include "modes/lecturecourbes.h"
#include "station/postemesure.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

TOscilloForm* OscilloForm = nullptr;

namespace {

// Geometry of the two channel group boxes (name and comment edits).
constexpr int HauteurPanneau = 38;
constexpr int HauteurGroupe = 66;
constexpr int HauteurProgression = 17;
constexpr int GaucheNom = 8;
constexpr int LargeurNom = 90;
constexpr int GaucheComm = GaucheNom + LargeurNom + 14;
constexpr int MargeDroiteComm = 12;
constexpr int HautLabel = 16;
constexpr int HautEdit = 34;

QLineEdit* EditVoie(QGroupBox* groupe, const char* nom, const QString& texte, int tag) {
    auto* e = new QLineEdit(texte, groupe);
    e->setObjectName(QString::fromLatin1(nom));
    // The channel slot that the edit names or comments.
    e->setProperty("tag", tag);
    return e;
}

QGroupBox* GroupeVoie(QWidget* parent, const char* nom, const QString& titre, QLineEdit*& editNom,
                      QLineEdit*& editComm, const char* nomEditNom, const char* nomEditComm,
                      const QString& nomDefaut, int tag) {
    auto* g = new QGroupBox(titre, parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setFixedHeight(HauteurGroupe);
    auto* labelNom = new QLabel(QStringLiteral("Nom"), g);
    auto* labelComm = new QLabel(QStringLiteral("Commentaire"), g);
    editNom = EditVoie(g, nomEditNom, nomDefaut, tag);
    editComm = EditVoie(g, nomEditComm, QString(), tag);
    labelNom->setBuddy(editNom);
    labelComm->setBuddy(editComm);
    const int h = std::min(editNom->sizeHint().height(), HauteurGroupe - HautEdit - 4);
    labelNom->move(GaucheNom, HautLabel);
    labelComm->move(GaucheComm, HautLabel);
    editNom->setGeometry(GaucheNom, HautEdit, LargeurNom, h);
    editComm->setGeometry(GaucheComm, HautEdit, 300, h);
    return g;
}

// The graticule of the instrument's screen: dotted lines at every division
// and small marks every fifth of a division along the two central axes.
// Drawn in "lighten" mode so that the curves keep their colour where the
// lines cross them.
void DessineGraticule(QPainter& p, const QRect& zone, int divisions) {
    if (zone.width() < 2 || zone.height() < 2 || divisions < 2) return;
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Lighten);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor gris(90, 90, 90);
    const double l = zone.right() - zone.left();
    const double h = zone.bottom() - zone.top();
    const auto x = [&](double f) { return zone.left() + static_cast<int>(std::lround(f * l)); };
    const auto y = [&](double f) { return zone.top() + static_cast<int>(std::lround(f * h)); };
    QPen pointille(gris, 1, Qt::DotLine);
    p.setPen(pointille);
    for (int i = 1; i < divisions; ++i) {
        const double f = double(i) / divisions;
        p.drawLine(x(f), zone.top(), x(f), zone.bottom());
        p.drawLine(zone.left(), y(f), zone.right(), y(f));
    }
    p.setPen(QPen(gris, 1, Qt::SolidLine));
    p.drawRect(zone.adjusted(0, 0, -1, -1));
    const int xc = x(0.5), yc = y(0.5);
    for (int i = 1; i < divisions * 5; ++i) {
        const double f = double(i) / (divisions * 5);
        p.drawLine(x(f), yc - 2, x(f), yc + 2);
        p.drawLine(xc - 2, y(f), xc + 2, y(f));
    }
    p.restore();
}

} // namespace

// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------

TOscilloForm::TOscilloForm(TPosteMesure& poste, QWidget* proprietaire)
    : TFormMode(poste, proprietaire) {
    OscilloForm = this;
    // System menu and minimise box, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QVBoxLayout* principal = CreeFenetre("OscilloForm", QString());
    AfficheStatutRepos();

    const auto visibles = [this] { return boutonsVisibles_; };
    const auto courbes = [this] { return grapheOsc->NbrePoints > 0; };
    BoutonsPanel = CreeBarre(
        "BoutonsPanel",
        {{"EnregistreBtn", QStringLiteral("Lire l'oscilloscope"),
          QStringLiteral("Enregistre|Clic ou barre d'espace : lance l'acquisition"),
          QStyle::SP_MediaPlay, [this] { EnregistreBtnClick(); }, {}, {}},
         {"ClipSaveBtn", QStringLiteral("Copier"),
          QStringLiteral("Presse-papier|Sauvegarde de l'acquisition dans le presse-papier"), -1,
          [this] { ClipSaveBtnClick(); }, visibles, courbes},
         {"RegSaveBtn", QStringLiteral("vers Kurvanta"),
          QStringLiteral("Kurvanta|Appel de Kurvanta avec les données courantes"), -1,
          [this] { RegSaveBtnClick(); }, visibles, courbes},
         {"FileSaveBtn", QStringLiteral("Sauver"),
          QStringLiteral("Sauve (fichier)|Sauvegarde de l'acquisition"), -1,
          [this] { SaveItemClick(); }, visibles, courbes},
         {"ExitBtn", QStringLiteral("Quitter"), QStringLiteral("Quitter"), -1,
          [this] { ExitBtnClick(); }, {}, {}}});
    BoutonsPanel->setFrameShape(QFrame::Box);
    BoutonsPanel->setFrameShadow(QFrame::Plain);
    BoutonsPanel->setFixedHeight(HauteurPanneau);
    EnregistreBtn = Bouton("EnregistreBtn");
    EnregistreBtn->setFixedSize(140, 30);
    XYBtn = new QCheckBox(QStringLiteral("Acquisition d'un cycle"), BoutonsPanel);
    XYBtn->setObjectName(QStringLiteral("XYBtn"));
    XYBtn->setChecked(false);
    XYBtn->setStatusTip(PartieLongue(QStringLiteral("|Enregistre une seule période")));
    auto* barre = static_cast<QHBoxLayout*>(BoutonsPanel->layout());
    barre->addSpacing(12);
    barre->addWidget(XYBtn);
    barre->addStretch();
    principal->addWidget(BoutonsPanel);

    GroupBox2 = GroupeVoie(this, "GroupBox2", QStringLiteral("CH1"), EditNomA, EditCommA,
                           "EditNomA", "EditCommA", QStringLiteral("V1"), 1);
    GroupBox1 = GroupeVoie(this, "GroupBox1", QStringLiteral("CH2"), EditNomB, EditCommB,
                           "EditNomB", "EditCommB", QStringLiteral("V2"), 2);
    principal->addWidget(GroupBox2);
    principal->addWidget(GroupBox1);

    PaintBox1 = CreeGraphe("PaintBox1");
    principal->addWidget(PaintBox1, 1);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(HauteurProgression);
    principal->addWidget(ProgressBar1);

    principal->addWidget(CreeLigneEtat("StatusBar1"));

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(100);

    connect(Timer, &QTimer::timeout, this, &TOscilloForm::TimerTimer);
    for (QLineEdit* e : {EditNomA, EditNomB})
        connect(e, &QLineEdit::textChanged, this, [this, e] { EditNomChange(e); });
    for (QLineEdit* e : {EditCommA, EditCommB})
        connect(e, &QLineEdit::textChanged, this, [this, e] { EditCommChange(e); });

    FormCreate();

    // The window follows the size of the group boxes.
    SuitControles();

    FixeLimitesTaille();
    resize(919, Hauteur);
}

TOscilloForm::~TOscilloForm() {
    CurseurEcranAttente(false);
    if (OscilloForm == this) OscilloForm = nullptr;
}

void TOscilloForm::FormCreate() {
    grapheOsc = std::make_unique<TgrapheOsc>();
    PaintBox1->Dessine = [this](QPainter& p, const QRect& zone) { PaintBox1Paint(p, zone); };
    PaintBox1->Legende = [this] { return LegendeGrapheOsc(*grapheOsc); };
    AfficheBoutons(true);
}

void TOscilloForm::PaintBox1Paint(QPainter& painter, const QRect& zone) {
    grapheOsc->Canvas.painter = &painter;
    grapheOsc->Canvas.ClipRect = zone;
    grapheOsc->DrawG(zone);
    grapheOsc->Canvas.painter = nullptr;
    DessineGraticule(painter, zone, Divisions);
}

void TOscilloForm::FormActivate() {
    // During a reading the buttons stay hidden until it ends.
    if (!lectureEnCours_) AfficheBoutons(true);
}

bool TOscilloForm::AfficheStatutRepos() {
    setWindowTitle(QStringLiteral("Lecture des courbes : ") + poste_.NomScope());
    return true;
}

void TOscilloForm::AfficheBoutons(bool visible) {
    boutonsVisibles_ = visible;
    AppliqueRegles();
    CurseurEcranAttente(!visible);
}

void TOscilloForm::CurseurEcranAttente(bool attente) {
    if (attente == curseurAttente_) return;
    curseurAttente_ = attente;
    if (attente)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TOscilloForm::Journal(const QString& ligne) {
    poste_.fichierDebug.Ecrit(ligne);
}

// --- The reading -------------------------------------------------------------

void TOscilloForm::EnregistreBtnClick() {
    if (lectureEnCours_) return;
    // Another exchange with the instrument is waiting for its reply (a timer
    // of another window): a reading now would fail at once and wipe the
    // curves on screen.
    if (poste_.Tvc1() && poste_.Tvc1()->occupe()) return;

    Journal(QStringLiteral("EnregistreBtnClick"));
    lectureEnCours_ = true;
    Timer->start();
    ProgressBar1->setValue(0);
    Statut(QStringLiteral("Lecture en cours : attendre !"));
    grapheOsc->NbrePoints = 0;
    setCursor(Qt::WaitCursor);
    AfficheBoutons(false);

    bool reussie = true;
    try {
        if (!poste_.Tvc1()) throw Erreur(QStringLiteral("TekVisa non installé"));
        LitCourbesOscillo(poste_.Session(), *grapheOsc,
                          [this](const QString& texte) { Statut(texte); });
    } catch (...) {
        reussie = false;
    }

    // A log line that cannot be written is reported once the window is
    // back to its idle state.
    std::optional<QString> erreurJournal;
    const auto journalFin = [&](const QString& ligne) {
        try {
            Journal(ligne);
        } catch (const Erreur& e) {
            if (!erreurJournal) erreurJournal = e.texte();
        } catch (const std::exception& e) {
            if (!erreurJournal) erreurJournal = QString::fromLocal8Bit(e.what());
        }
    };
    AfficheBoutons(true);
    if (reussie) {
        journalFin(QStringLiteral("appel paintbox"));
        PaintBox1->update();
        Statut(QStringLiteral("Lecture terminée"));
        journalFin(QStringLiteral("Lecture terminée"));
    } else {
        // The screen shows what the graph holds now, as a save would write it.
        PaintBox1->update();
        Statut(QStringLiteral("Erreur de lecture"));
        journalFin(QStringLiteral("Erreur de lecture"));
    }
    unsetCursor();
    Timer->stop();
    lectureEnCours_ = false;
    if (erreurJournal) GestionnaireErreur(Erreur(*erreurJournal));
}

void TOscilloForm::TimerTimer() {
    int position = ProgressBar1->value() + 1;
    if (position >= ProgressBar1->maximum()) position = 0;
    ProgressBar1->setValue(position);
}

// --- Keys and sizes -----------------------------------------------------------------

bool TOscilloForm::EnregistrementPossible() const {
    // During a reading too: the space is taken, and the click ignored.
    return EnregistreBtn->isVisible();
}

bool TOscilloForm::eventFilter(QObject* objet, QEvent* event) {
    if (event->type() == QEvent::Resize && (objet == GroupBox1 || objet == GroupBox2))
        FormResize();
    return TFormMode::eventFilter(objet, event);
}

// --- Names and comments ----------------------------------------------------------

void TOscilloForm::EditNomChange(QLineEdit* edit) {
    const int tag = edit->property("tag").toInt();
    if (tag >= 1 && tag < NbreVoies) grapheOsc->voie[static_cast<size_t>(tag)]->Nom = edit->text();
}

void TOscilloForm::EditCommChange(QLineEdit* edit) {
    const int tag = edit->property("tag").toInt();
    if (tag >= 1 && tag < NbreVoies)
        grapheOsc->voie[static_cast<size_t>(tag)]->Signif = edit->text();
}

// --- Save, copy, send --------------------------------------------------------------

TFormMode::TSauvegarde TOscilloForm::SaveItemClick() {
    if (lectureEnCours_) return TSauvegarde::Annulee;
    return Sauvegarde([this](const QString& chemin) { SaveData(chemin); });
}

void TOscilloForm::SaveData(const QString& NomFichier) {
    const TSablier sablier;
    grapheOsc->SaveData(NomFichier, poste_.NomScope());
}

void TOscilloForm::ClipSaveBtnClick() {
    if (lectureEnCours_) return;
    if (!FormDDE) {
        Dialogues().Erreur(QStringLiteral("La liaison avec Kurvanta n'est pas disponible."));
        return;
    }
    try {
        FormDDE->EnvoieDonneesOscillo(false, XYBtn->isChecked(), *grapheOsc);
    } catch (const std::exception& e) {
        GestionnaireErreur(e);
    }
}

void TOscilloForm::RegSaveBtnClick() {
    if (lectureEnCours_) return;
    if (!FormDDE || !ConstanteDlg) {
        Dialogues().Erreur(QStringLiteral("La liaison avec Kurvanta n'est pas disponible."));
        return;
    }
    if (ConstanteDlg->exec() != QDialog::Accepted) return;
    try {
        FormDDE->EnvoieDonneesOscillo(true, XYBtn->isChecked(), *grapheOsc);
    } catch (const std::exception& e) {
        GestionnaireErreur(e);
    }
}

// --- Window --------------------------------------------------------------------------

void TOscilloForm::ExitBtnClick() {
    close();
}

void TOscilloForm::resizeEvent(QResizeEvent* event) {
    TFormMode::resizeEvent(event);
    FormResize();
}

void TOscilloForm::FormResize() {
    for (auto [groupe, edit] : {std::pair{GroupBox2, EditCommA}, std::pair{GroupBox1, EditCommB}}) {
        if (!groupe || !edit) continue;
        edit->resize(std::max(0, groupe->width() - edit->x() - MargeDroiteComm), edit->height());
    }
}

void TOscilloForm::showEvent(QShowEvent* event) {
    TFormMode::showEvent(event);
    if (!ecranSuivi_ && windowHandle()) {
        ecranSuivi_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &TOscilloForm::FixeLimitesTaille);
    }
    FixeLimitesTaille();
}

void TOscilloForm::FixeLimitesTaille() {
    const QScreen* ecran = screen();
    const int largeurEcran = ecran ? ecran->geometry().width() : 0;
    setMinimumSize(LargeurMin, Hauteur);
    setMaximumSize(std::max(LargeurMin, largeurEcran - 20), Hauteur);
}
