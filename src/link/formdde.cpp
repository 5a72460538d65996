#include "link/formdde.h"

#include "transport/attente.h"

#include "data/dialogues.h"
#include "data/erreurs.h"
#include "dialogs/constantedlg.h"
#include "display/graphe.h"
#include "display/grapheosc.h"
#include "link/registre.h"
#include "link/semaphore.h"
#include "station/postemesure.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

TFormDDE* FormDDE = nullptr;

namespace {

const QStringList CommandesNouvellePage = {
    QStringLiteral("CONFIG|LOAD"), QStringLiteral("FILE|LOAD"), QStringLiteral("CONFIG|SAVE"),
    QStringLiteral("FILE|SAVE"), QStringLiteral("GETDATA")};

// The hourglass for the time of a transfer, whatever ends it.
class TCurseurAttente {
public:
    TCurseurAttente() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCurseurAttente() { QApplication::restoreOverrideCursor(); }
    TCurseurAttente(const TCurseurAttente&) = delete;
    TCurseurAttente& operator=(const TCurseurAttente&) = delete;
};

void MetDansPressePapiers(const QStringList& lignes) {
    QGuiApplication::clipboard()->setText(TexteTransfert(lignes));
}

QString Programme() {
    return QCoreApplication::applicationFilePath();
}

void ChoixNouvellePage() {
    if (ConstanteDlg) ConstanteDlg->SetNewPageIndex(TConstanteDlg::NouvellePage);
}

} // namespace

TFormDDE::TFormDDE(TPosteMesure& poste, QWidget* parent) : QWidget(parent), poste_(poste) {
    FormDDE = this;
    setObjectName(QStringLiteral("FormDDE"));
    setWindowTitle(QStringLiteral("Acquisition"));
    ClientDDE.setObjectName(QStringLiteral("ClientDDE"));
    ServeurDDE.setObjectName(QStringLiteral("ServeurDDE"));
    FormCreate();
}

TFormDDE::~TFormDDE() {
    ServeurDDE.Arrete();
    if (FormDDE == this) FormDDE = nullptr;
}

QString TFormDDE::NomService() {
    const QString nom = QFileInfo(Programme()).fileName();
    const QString avant = nom.section(QChar('.'), 0, 0);
    return avant.isEmpty() ? nom : avant;
}

void TFormDDE::FormCreate() {
    ClientDDE.ServiceApplication = CheminKurvanta();
    ServeurDDE.AjouteSujet(QStringLiteral("ServeurDDE"),
                           [this](const QStringList& lignes) { ServeurDDEExecuteMacro(lignes); });
    // Without its service the program still sends; Kurvanta cannot drive it.
    ServeurDDE.Ecoute(NomService());
}

TRenseignementsPage TFormDDE::Renseignements() {
    TRenseignementsPage page;
    if (!ConstanteDlg) return page;
    page.Nom = ConstanteDlg->NomConstEdit->text();
    page.Unite = ConstanteDlg->UniteConstEdit->text();
    page.Valeur = ConstanteDlg->ValeurConstEdit->text();
    page.Commentaire = ConstanteDlg->EditComm->text();
    page.NouveauFichier = ConstanteDlg->NewPageIndex() != TConstanteDlg::NouvellePage;
    return page;
}

void TFormDDE::EnvoieDonneesOscillo(bool DDE, bool UnePeriode, TgrapheOsc& grapheOsc) {
    const TCurseurAttente attente;
    const TRenseignementsPage page = Renseignements();
    MetDansPressePapiers(
        TexteOscillo(grapheOsc, page, Programme(), poste_.IdentiteScope(), UnePeriode));
    if (DDE) Execute(page.NouveauFichier ? eLoad : eAdd);
    ChoixNouvellePage();
}

bool TFormDDE::EnvoieDonneesMultimetre(bool DDE, bool Bode, Tgraphe& graphe, const QString& titre) {
    graphe.tri();
    const TCurseurAttente attente;
    if (Bode) DeroulePhase(graphe);
    const TRenseignementsPage page = Renseignements();
    MetDansPressePapiers(TexteMultimetre(graphe, page, Programme(), titre, DDE, Bode));
    const bool fait = !DDE || Execute(page.NouveauFichier ? eLoad : eAdd);
    ChoixNouvellePage();
    return fait;
}

bool TFormDDE::AjouteDonneesMultimetre(Tgraphe& graphe) {
    graphe.tri();
    const TCurseurAttente attente;
    MetDansPressePapiers(TexteAjout(graphe));
    return Execute(ePlus);
}

void TFormDDE::FixeLien() {
    ClientDDE.DdeService = QStringLiteral("Kurvanta");
    ClientDDE.DdeTopic = QStringLiteral("ServeurDDE");
    ClientDDE.DdeItem = QStringLiteral("ServeurItem");
}

bool TFormDDE::Execute(Tenvoi Ordre) {
    // Kurvanta's macros wait until the order is given.
    ServeurDDE.Suspend();
    struct TReprise {
        TServeurLien& serveur;
        ~TReprise() { serveur.Reprend(); }
    } reprise{ServeurDDE};

    if (!SemaphoreExiste(NomSemaphore)) {
        if (ClientDDE.Lanceur && ClientDDE.Lanceur(ClientDDE.ServiceApplication))
            AttendSansSaisie(DelaiLancementMs);
    }
    FixeLien();
    if (!ClientDDE.OpenLink()) {
        AttendSansSaisie(DelaiNouvelEssaiMs);
        FixeLien();
        if (!ClientDDE.OpenLink()) {
            Informe(QStringLiteral("Impossible de lancer Kurvanta"));
            return false;
        }
    }
    const bool fait = ClientDDE.ExecuteMacro(MacroOrdre(Ordre));
    if (!fait) Informe(QStringLiteral("Transfert non exécuté"));
    ClientDDE.CloseLink();
    return fait;
}

void TFormDDE::ServeurDDEExecuteMacro(const QStringList& Msg) {
    if (Msg.isEmpty()) return;
    try {
        const QString L = Msg.first();
        // Positions from 1, 0 when absent.
        const qsizetype p1 = L.indexOf(QChar('(')) + 1;
        const qsizetype p2 = L.indexOf(QChar(')')) + 1;
        QString commande = L;
        QString parametre;
        if (p1 < p2) {
            // A ")" with no "(" before it leaves an empty command.
            parametre = L.mid(p1, p2 - p1 - 1);
            commande = L.left(std::max<qsizetype>(p1 - 1, 0));
        }
        Q_UNUSED(parametre); // cut out for the commands to come; none uses it
        const auto est = [&commande](const QString& nom) { return lien::MemeNom(commande, nom); };
        if (std::any_of(CommandesNouvellePage.begin(), CommandesNouvellePage.end(), est))
            PremierPlan(true);
        else if (est(QStringLiteral("FOCUS")))
            PremierPlan(false);
        else
            SignaleInconnue(L);
    } catch (...) {
        // Nothing is shown or sent back for a failure here.
    }
}

void TFormDDE::SignaleInconnue(const QString& ligne) {
    // The box holds the event loop until the user closes it: shown from the
    // event loop, it comes after the acknowledgement, and the link serves
    // other requests meanwhile. While an error box is open, the text goes to
    // the standard error instead of a second box.
    const QString texte = QStringLiteral("Fonction inconnue : ") + ligne;
    QTimer::singleShot(0, this, [texte] { GestionnaireErreur(Erreur(texte)); });
}

void TFormDDE::PremierPlan(bool nouvellePage) {
    if (ConstanteDlg)
        ConstanteDlg->SetNewPageIndex(nouvellePage ? TConstanteDlg::NouvellePage
                                                   : TConstanteDlg::NouveauFichier);
    // The windows decide which of them comes forward.
    poste_.DemandePremierPlan();
}
