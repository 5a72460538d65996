#pragma once
// The measurement channel dialog: what one ordinate channel of the
// multimeter measures (a description of the settings file's catalogue),
// on which input, up to which maximum, under which name and comment, and
// whether it is active. The result is written straight into the channel.
//
// The descriptions are read once, when the dialog is built, from the
// settings file (see data/catalogue.h): only the sections that carry a
// "Command" key, in file order, each shown by its meaning ("Signif").

#include "data/voies.h"

#include <QDialog>

#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TGroupeRadio;

class TVoiesDlg : public QDialog {
    Q_OBJECT
public:
    // Reads the descriptions of the settings file `nomFichierIni`. Throws
    // Erreur with MessageCatalogueEndommage's text ("Impossible : <file>
    // endommagé") when the file gives none (missing, unreadable, or no
    // section with a "Command" key): the caller then does not open its
    // window, and the program goes on.
    explicit TVoiesDlg(const QString& nomFichierIni, QWidget* parent = nullptr);
    ~TVoiesDlg() override;

    // One description per entry of ListeCommande, in the same order.
    std::vector<TvoieTDS> ListeVoieTDS;
    // False while the controls are filled at each showing.
    bool ModifNom = false;
    // The channel edited; not owned. Set by the caller before each
    // showing, with the visibility of DesactiveBtn; nothing is done while
    // it is null.
    Tvoie* VoieLue = nullptr;

    QListWidget* ListeCommande = nullptr;
    TGroupeRadio* NumVoieRG = nullptr;   // "Voie": CH1, CH2
    QGroupBox* GroupBoxMaxi = nullptr;   // "Maxi du graphe"
    QLineEdit* EditMaxi = nullptr;       //
    QLabel* UniteLabel = nullptr;        // the unit, beside EditMaxi
    QGroupBox* GroupBoxNom = nullptr;    // "Nom"
    QLineEdit* EditNom = nullptr;        //
    QGroupBox* GroupBoxSignif = nullptr; // "Signification"
    QLineEdit* EditComm = nullptr;       // the channel's comment
    QPushButton* ActiveBtn = nullptr;    // "Activer": applies, activates, OK
    QPushButton* DesactiveBtn = nullptr; // "&Désactiver": applies, deactivates, OK
    QPushButton* CancelBtn = nullptr;    // "Annuler"

    // The selected entry, -1 when none is.
    int EntreeChoisie() const;

    // Handlers.
    void FormActivate();
    void ListeCommandeClick();
    // Applies the dialog to VoieLue, active or not.
    void ActiveBtnClick(bool active);

protected:
    void showEvent(QShowEvent* event) override;
};

// The dialog, once created.
extern TVoiesDlg* VoiesDlg;
