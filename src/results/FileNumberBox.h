#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QPushButton;

namespace results {

// The patient's file number in result entry: the box, "New" (the next number
// from the section's counter, reserved by nothing until it is saved) and
// "Save" (registers the number to the patient and advances the counter).
class FileNumberBox final : public QObject {
    Q_OBJECT

public:
    struct Patient {
        QLineEdit* hospNum;
        QLineEdit* lastName;
        QLineEdit* firstName;
        QLineEdit* middleName;
    };
    // NEXT gets the focus once a number is accepted.
    FileNumberBox(QLineEdit* box, QPushButton* newButton, QPushButton* saveButton,
                  const Patient& patient, QWidget* next, QObject* parent);

    // Shows the number the patient already has (exams of section "H"), and
    // enables both buttons when the box is empty.
    void prepare(const QString& itemId);

    // The new number after a counter: the prefix, then counter + 1.
    static QString nextNumber(const QString& prefix, qint64 counter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void newNumber();
    void drawNumber();
    void checkTyped();
    void registerNumber();
    QString section() const;

    QLineEdit* m_box;
    QPushButton* m_new;
    QPushButton* m_save;
    Patient m_patient;
    QWidget* m_next;
    QString m_itemId;
    bool m_sectionH = false;
};

} // namespace results
