#pragma once
// The About box: version, what the instrument layer reports about itself,
// and a button to the update page.

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class TTvc;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // `tvc` is read at each showing; it may be null.
    TAboutBox(TTvc* tvc, const QString& hote, QWidget* parent = nullptr);
    ~TAboutBox() override;

    // Full address of the update page.
    QString AdressePage() const;
    void BitBtn1Click();

    // Opens a web address; returns false on failure. Tests replace it.
    static std::function<bool(const QUrl&)> OuvreUrl;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();

    TTvc* tvc_;
    QString hote_;
    QLabel* Manuf = nullptr;
    QLabel* vers = nullptr;
    QLabel* implem = nullptr;
};

extern TAboutBox* AboutBox;
