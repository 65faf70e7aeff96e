/*
 * Builds the mammography result dialog used for result entry and, with design.viewing set, for
 * viewing stored results, and provides the helpers its loading and saving code works through. The
 * constructor lays out four parts (particulars, exam with doctor rows, interpretation tabs,
 * buttons) and then calls resetState; openRequest resets again, records the request number, makes
 * this window the current result window and loads it. Films Used and Films Released go through two
 * openers shared by every instance, and Save and the print button both call save, with true for
 * the print button.
 */
#include "src/results/ResultWindow.h"

#include "src/controls/PatientParticulars.h"
#include "src/controls/PatientProperties.h"
#include "src/data/Connection.h"
#include "src/data/DbError.h"
#include "src/data/Quoting.h"
#include "src/data/SessionValues.h"
#include "src/data/SharedComponents.h"
#include "src/results/CurrentResultWindow.h"
#include "src/results/InterpretationBox.h"
#include "src/results/frmMammoIntrepretation.h"
#include "src/ui/CommandButton.h"
#include "src/ui/Desktop.h"
#include "src/ui/Guard.h"
#include "src/ui/MsgBox.h"
#include "src/ui/Units.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace results {

namespace {

// One opener per kind, shared by all result windows; left empty, its button does nothing.
ResultWindow::Opener& filmsUsedOpener() {
    static ResultWindow::Opener opener;
    return opener;
}

ResultWindow::Opener& filmsReleasedOpener() {
    static ResultWindow::Opener opener;
    return opener;
}

// A read-only box takes focus only on a click, so Tab passes over it; a length of 0 keeps the line
// edit's default limit.
QLineEdit* box(QWidget* parent, const char* name, int maxLength = 0, bool editable = false) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    b->setReadOnly(!editable);
    if (!editable)
        b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

QComboBox* list(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    // Starts with no choice shown and disabled, so the user cannot change it.
    c->setCurrentIndex(-1);
    c->setEnabled(false);
    return c;
}

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

// Once set, it applies to every result window, open now or opened later.
void ResultWindow::setFilmsUsedOpener(Opener opener) {
    filmsUsedOpener() = std::move(opener);
}

void ResultWindow::setFilmsReleasedOpener(Opener opener) {
    filmsReleasedOpener() = std::move(opener);
}

ResultWindow::ResultWindow(const Design& design, QWidget* parent)
    : QDialog(parent)
    , m_design(design) {
    // A title and close button, but no minimise or maximise button.
    setWindowTitle(design.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* top = new QHBoxLayout;
    top->addWidget(buildParticulars(), 1);
    top->addWidget(buildExam(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildTabs(), 1);
    layout->addWidget(buildButtons());
    // Runs last because it touches widgets from all four builders.
    resetState();
}

QWidget* ResultWindow::buildParticulars() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* names = new QGroupBox("Patient's Name", column);
    auto* n = new QGridLayout(names);
    txtSname = box(names, "txtSname", 30);
    txtFname = box(names, "txtFname", 30);
    txtMname = box(names, "txtMname", 30);
    n->addWidget(new QLabel("Last Name ", names), 0, 0);
    n->addWidget(txtSname, 0, 1);
    n->addWidget(new QLabel("First Name  ", names), 1, 0);
    n->addWidget(txtFname, 1, 1);
    n->addWidget(new QLabel("Middle Name ", names), 2, 0);
    n->addWidget(txtMname, 2, 1);
    layout->addWidget(names);

    auto* personal = new QGroupBox("Personal Information", column);
    auto* p = new QGridLayout(personal);
    cmbCivilStatus = list(personal, "cmbCivilStatus", controls::civilStatusNames());
    cmbSex = list(personal, "cmbSex", {"Male", "Female"});
    txtBirth = box(personal, "txtBirth");
    txtAge = box(personal, "txtAge");
    txtAddress = box(personal, "txtAddress");
    // The file number can be typed only in result entry.
    txtXrayNo = box(personal, "txtXrayNo", 0, !m_design.viewing);
    QPalette yellow = txtXrayNo->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 192));
    txtXrayNo->setPalette(yellow);
    cmdNewFileNo = ui::commandButton(personal, "cmdNewFileNo", "New");
    cmdOk = ui::commandButton(personal, "cmdOk", "Save");
    p->addWidget(new QLabel("Civil Status", personal), 0, 0);
    p->addWidget(cmbCivilStatus, 0, 1);
    p->addWidget(new QLabel("Sex", personal), 0, 2);
    p->addWidget(cmbSex, 0, 3);
    p->addWidget(new QLabel("Birth Date", personal), 1, 0);
    p->addWidget(txtBirth, 1, 1);
    p->addWidget(new QLabel("Age", personal), 1, 2);
    p->addWidget(txtAge, 1, 3);
    p->addWidget(new QLabel("Address", personal), 2, 0);
    p->addWidget(txtAddress, 2, 1, 1, 3);
    p->addWidget(new QLabel("File No. :", personal), 3, 0);
    auto* file = new QHBoxLayout;
    file->addWidget(txtXrayNo, 1);
    file->addWidget(cmdNewFileNo);
    file->addWidget(cmdOk);
    p->addLayout(file, 3, 1, 1, 3);
    layout->addWidget(personal);
    // Viewing hides New and Save and greys both groups.
    if (m_design.viewing) {
        cmdNewFileNo->hide();
        cmdOk->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{names, personal})
            w->setEnabled(false);
    }
    return column;
}

QWidget* ResultWindow::buildExam() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* admission = new QGroupBox("Admission Information", column);
    auto* a = new QGridLayout(admission);
    txtAdmNo = box(admission, "txtAdmNo", 20);
    txtHospNo = box(admission, "txtHospNo", 15);
    txtRoomNo = box(admission, "txtRoomNo");
    txtAdmDate = box(admission, "txtAdmDate", 10);
    a->addWidget(new QLabel("Admission No.", admission), 0, 0);
    a->addWidget(txtAdmNo, 0, 1);
    a->addWidget(new QLabel("Hospital No.", admission), 0, 2);
    a->addWidget(txtHospNo, 0, 3);
    a->addWidget(new QLabel("Room No.", admission), 1, 0);
    a->addWidget(txtRoomNo, 1, 1);
    a->addWidget(new QLabel("Admission Date", admission), 1, 2);
    a->addWidget(txtAdmDate, 1, 3);
    layout->addWidget(admission);
    if (m_design.viewing)
        admission->setEnabled(false);

    auto* exam = new QGroupBox("Exam", column);
    auto* e = new QGridLayout(exam);
    txtExam = box(exam, "txtExam");
    e->addWidget(new QLabel("Exam Taken:", exam), 0, 0);
    e->addWidget(txtExam, 0, 1, 1, 3);
    if (m_design.viewing)
        txtExam->setEnabled(false);
    addDoctorRow(e, 1, Attending, "Attending Doctor", "Doctor");
    addDoctorRow(e, 2, Radiologist, "Radiologist", "Radiologist");
    addDoctorRow(e, 3, CoRadiologist, "Co-Radiologist", "CoRadiologist");
    e->setColumnStretch(3, 1);
    layout->addWidget(exam);
    layout->addStretch();
    // Hides the Co-Radiologist row; the widget at row 3, column 0 is the caption addDoctorRow put
    // there, so this must follow that call.
    if (m_design.viewing) {
        for (QWidget* w : {static_cast<QWidget*>(m_doctors[CoRadiologist].code),
                           static_cast<QWidget*>(m_doctors[CoRadiologist].browse),
                           static_cast<QWidget*>(m_doctors[CoRadiologist].name)})
            w->hide();
        e->itemAtPosition(3, 0)->widget()->hide();
    }
    return column;
}

void ResultWindow::addDoctorRow(QGridLayout* grid, int row, Doctor doctor, const QString& caption,
                                const char* name) {
    QWidget* parent = grid->parentWidget();
    const QByteArray id(name);
    DoctorRow& r = m_doctors[doctor];
    // For name "Doctor" the widgets are "txtDoctorID", "cmdDoctor" and "txtDoctor"; the code box
    // is always editable and holds up to 10 characters.
    r.code = box(parent, QByteArray("txt" + id + "ID").constData(), 10, true);
    r.code->setMaximumWidth(ui::twips(1100));
    r.browse = ui::commandButton(parent, QByteArray("cmd" + id).constData(), "...");
    r.browse->setFixedWidth(ui::twips(350));
    // The viewing window lets the attending doctor's and the radiologist's
    // names be corrected by hand.
    r.name = box(parent, QByteArray("txt" + id).constData(), 0, m_design.viewing);
    r.name->setMinimumWidth(ui::twips(2600));
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(r.code, row, 1);
    grid->addWidget(r.browse, row, 2);
    grid->addWidget(r.name, row, 3);
    // Enter and F1 in the code box are handled in eventFilter.
    r.code->installEventFilter(this);
    connect(r.browse, &QPushButton::clicked, this, [this, doctor] { lookUpDoctor(doctor, true); });
}

QWidget* ResultWindow::buildTabs() {
    sstInterpretation = new QTabWidget(this);
    sstInterpretation->setObjectName("sstInterpretation");

    auto* reading = new QWidget(sstInterpretation);
    auto* r = new QGridLayout(reading);
    dtpResultDate = new QDateTimeEdit(reading);
    dtpResultDate->setObjectName("dtpResultDate");
    dtpResultDate->setDisplayFormat("MM/dd/yyyy hh:mm:ss AP");
    dtpResultDate->setCalendarPopup(true);
    // Enter in the picker moves to the interpretation, through eventFilter.
    dtpResultDate->installEventFilter(this);
    txtRequestDate = box(reading, "txtRequestDate");
    txtRequestDate->setMinimumWidth(ui::twips(2300));
    dtpResultDate->setMinimumWidth(ui::twips(2800));
    if (m_design.viewing)
        txtRequestDate->setEnabled(false);
    // Its object name "rtfInterpretation" is what currentInterpretation searches for.
    rtfInterpretation = new InterpretationBox(reading);
    rtfInterpretation->setMinimumHeight(ui::twips(2400));
    r->addWidget(new QLabel("Result Date:", reading), 0, 0);
    r->addWidget(dtpResultDate, 0, 1);
    r->addWidget(new QLabel("Request Date:", reading), 0, 2);
    r->addWidget(txtRequestDate, 0, 3);
    r->setColumnStretch(4, 1);
    r->addWidget(rtfInterpretation, 1, 0, 1, 5);
    sstInterpretation->addTab(reading, "Interpretation");

    auto* findings = new QWidget(sstInterpretation);
    auto* f = new QVBoxLayout(findings);
    chkIncludeFindings = new QCheckBox("Include in result.", findings);
    chkIncludeFindings->setObjectName("chkIncludeFindings");
    f->addWidget(chkIncludeFindings);
    for (int c = 0; c < kCategories; ++c) {
        QCheckBox* category = new QCheckBox(categoryCaptions()[c], findings);
        category->setObjectName(QString("chkFindings%1").arg(c));
        chkFindings[std::size_t(c)] = category;
        f->addWidget(category);
        // clicked fires only for user clicks, so tickCategory's setChecked does not run the
        // one-category check.
        connect(category, &QCheckBox::clicked, this, [this, c] { categoryClicked(c); });
    }
    f->addStretch();
    // setIncludeFindings sets the box again; an unchanged state emits no second toggled, so this
    // does not loop.
    connect(chkIncludeFindings, &QCheckBox::toggled, this,
            [this](bool on) { setIncludeFindings(on); });
    sstInterpretation->addTab(findings, "Mammographic Findings");

    auto* density = new QWidget(sstInterpretation);
    auto* d = new QVBoxLayout(density);
    chkIncludeDensity = new QCheckBox("Include in result.", density);
    chkIncludeDensity->setObjectName("chkIncludeDensity");
    d->addWidget(chkIncludeDensity);
    m_density = new QButtonGroup(this);
    // A hidden button at id 0 in the exclusive group; selectedDensity reads it as no option.
    optDensity[0] = new QRadioButton("Option1", density);
    optDensity[0]->setObjectName("optDensity0");
    optDensity[0]->hide();
    m_density->addButton(optDensity[0], 0);
    for (int o = 1; o <= kDensityOptions; ++o) {
        auto* option = new QRadioButton(densityCaptions()[o - 1], density);
        option->setObjectName(QString("optDensity%1").arg(o));
        optDensity[std::size_t(o)] = option;
        m_density->addButton(option, o);
        d->addWidget(option);
    }
    d->addStretch();
    connect(chkIncludeDensity, &QCheckBox::toggled, this,
            [this](bool on) { setIncludeDensity(on); });
    sstInterpretation->addTab(density, "Radiographic Density of the Breast");
    // The density is not entered here: its tab stays greyed.
    sstInterpretation->setTabEnabled(DensityTab, false);
    return sstInterpretation;
}

QWidget* ResultWindow::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    cmdCoded = ui::commandButton(row, "cmdCoded", "Coded");
    cmdFilmsUsed = ui::commandButton(row, "cmdFilmsUsed", "Films Used");
    layout->addWidget(cmdCoded);
    layout->addWidget(cmdFilmsUsed);
    if (m_design.viewing) {
        cmdVersions = ui::commandButton(row, "cmdVersions", "View Versions");
        cmdFilmsReleased = ui::commandButton(row, "cmdFilmsReleased", "Films Released");
        layout->addWidget(cmdVersions);
        layout->addWidget(cmdFilmsReleased);
        // Connected only in viewing, where the button exists.
        connect(cmdFilmsReleased, &QPushButton::clicked, this,
                [this] { openWith(filmsReleasedOpener()); });
    }
    layout->addStretch();
    cmdSave = ui::commandButton(row, "cmdSave", "&Save");
    cmdPrint = ui::commandButton(row, "cmdPrint", m_design.saveAndPrintCaption);
    cmdClose = ui::commandButton(row, "cmdClose", "&Close");
    for (QPushButton* b : {cmdSave, cmdPrint, cmdClose}) {
        b->setMinimumWidth(ui::twips(1300));
        layout->addWidget(b);
    }
    connect(cmdCoded, &QPushButton::clicked, this, [this] { openTemplates(); });
    connect(cmdFilmsUsed, &QPushButton::clicked, this, [this] { openWith(filmsUsedOpener()); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { save(false); });
    // The flag is true only for the print button.
    connect(cmdPrint, &QPushButton::clicked, this, [this] { save(true); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    return row;
}

void ResultWindow::openRequest(const QString& requestNum) {
    resetState();
    m_requestNum = requestNum;
    setCurrentResultWindow(this);
    load();
}

void ResultWindow::resetState() {
    // Every line edit is cleared, doctor codes and names included, except the date picker's inner
    // editor, whose parent is a spin box.
    for (QLineEdit* line : findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(line->parentWidget())) // the date picker's own
            line->clear();
    cmbCivilStatus->setCurrentIndex(-1);
    cmbSex->setCurrentIndex(-1);
    rtfInterpretation->clear();
    for (QCheckBox* category : chkFindings)
        category->setChecked(false);
    // Option 1 is the default density.
    optDensity[1]->setChecked(true);
    // Result entry includes both; a stored result says for itself, and
    // starts without the density, which is not entered here.
    setIncludeFindings(true);
    setIncludeDensity(!m_design.viewing);
    // Clears the slip, item and shown numbers so nothing of the previous request carries into
    // load.
    m_slip.clear();
    m_itemId.clear();
    m_shownHospNum.clear();
    m_shownIdNum.clear();
    // Each request starts on the interpretation tab.
    sstInterpretation->setCurrentIndex(InterpretationTab);
}

void ResultWindow::openTemplates() {
    try {
        // Modal, with this window as parent; the template window acts on the current result
        // window.
        frmMammoIntrepretation templates(this);
        templates.exec();
    } catch (...) {
        ui::MsgBox(ui::describeCurrentError());
    }
}

void ResultWindow::openWith(const Opener& opener) {
    // An opener gets this window and the request number; ui::guard shows any error it throws.
    if (opener)
        ui::guard([&] { opener(this, m_requestNum); });
}

bool ResultWindow::event(QEvent* event) {
    // m_placing keeps this block from running again while the move is under way.
    if (event->type() == QEvent::WindowActivate && !m_placing) {
        // The window goes to the top left corner of the main window's work
        // area each time it is activated.
        m_placing = true;
        ui::moveToWorkAreaCorner(*this);
        sstInterpretation->setTabEnabled(DensityTab, false);
        m_placing = false;
        // firstActivation runs once per window, at its first activation, not once per request.
        if (!m_activated) {
            m_activated = true;
            firstActivation();
        }
    }
    return QDialog::event(event);
}

bool ResultWindow::eventFilter(QObject* watched, QEvent* event) {
    // Other events, and keys not handled below, reach the dialog's own filter.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == dtpResultDate && isEnter(key)) {
        rtfInterpretation->setFocus();
        return true;
    }
    // Only the doctor whose code box received the key acts; other keys in it fall through.
    for (int d = Attending; d <= CoRadiologist; ++d) {
        if (watched != m_doctors[std::size_t(d)].code)
            continue;
        if (isEnter(key)) {
            lookUpDoctor(Doctor(d), false);
            return true;
        }
        if (key->key() == Qt::Key_F1) {
            lookUpDoctor(Doctor(d), true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Enter looks up the code typed. The attending doctor's "..." (and F1) lets
// the user pick from every doctor; the others' look up the code typed too.
void ResultWindow::lookUpDoctor(Doctor doctor, bool fromButtonOrKey) {
    DoctorRow& row = m_doctors[doctor];
    ui::guard([&] {
        data::ICodeSearch* search = data::currentSession().codeSearch;
        if (!search)
            throw data::DbError("The code search component is not loaded.");
        QString code = doctor == Attending && fromButtonOrKey ? QString() : row.code->text();
        search->setSearchMode(true);
        // On no match the message shows and the typed code stays, with focus unmoved.
        if (!search->SearchListing(code, data::ICodeSearch::Doctor)) {
            ui::MsgBox("Invalid doctor code.", ui::vbExclamation);
            return;
        }
        const data::DoctorInfo& found = search->DoctorRecord();
        // The name is last name, a space, first name; the code box takes the code the search
        // returns.
        setDoctor(doctor, found.ResultCode, found.LastName + " " + found.FirstName);
        // Focus moves on: from the attending doctor to the radiologist's code, from the others to
        // the result date.
        if (doctor == Attending)
            m_doctors[Radiologist].code->setFocus();
        else
            dtpResultDate->setFocus();
    });
}

void ResultWindow::setDoctor(Doctor doctor, const QString& code, const QString& name) {
    m_doctors[doctor].code->setText(code);
    m_doctors[doctor].name->setText(name);
}

void ResultWindow::categoryClicked(int category) {
    // Unticking always passes.
    if (!chkFindings[std::size_t(category)]->isChecked())
        return;
    int ticked = 0;
    for (const QCheckBox* box : chkFindings)
        ticked += box->isChecked() ? 1 : 0;
    // Example: with category 2 ticked, ticking 4 counts 2, so 4 is unticked again and 2 stays.
    if (ticked >= 2) {
        ui::MsgBox("Choose only One");
        chkFindings[std::size_t(category)]->setChecked(false);
    }
}

void ResultWindow::setIncludeFindings(bool on) {
    chkIncludeFindings->setChecked(on);
    // Disabling keeps the ticks, and tickedCategories still reports them.
    for (QCheckBox* category : chkFindings)
        category->setEnabled(on);
}

void ResultWindow::setIncludeDensity(bool on) {
    chkIncludeDensity->setChecked(on);
    // Option 0 is hidden, so only options 1 to 4 are switched.
    for (int o = 1; o <= kDensityOptions; ++o)
        optDensity[std::size_t(o)]->setEnabled(on);
}

void ResultWindow::tickCategory(int category) {
    // Out-of-range values, such as -1 from categoryOfBirad, tick nothing.
    if (category >= 0 && category < kCategories)
        chkFindings[std::size_t(category)]->setChecked(true);
}

void ResultWindow::selectDensity(int option) {
    // Option 0 or 5 selects nothing and leaves the current choice.
    if (option >= 1 && option <= kDensityOptions)
        optDensity[std::size_t(option)]->setChecked(true);
}

int ResultWindow::tickedCategory() const {
    // The lowest ticked category; -1 when none is ticked.
    for (int c = 0; c < kCategories; ++c)
        if (chkFindings[std::size_t(c)]->isChecked())
            return c;
    return -1;
}

std::array<bool, kCategories> ResultWindow::tickedCategories() const {
    std::array<bool, kCategories> ticked{};
    for (std::size_t c = 0; c < ticked.size(); ++c)
        ticked[c] = chkFindings[c]->isChecked();
    return ticked;
}

int ResultWindow::selectedDensity() const {
    const int option = m_density->checkedId();
    // checkedId is -1 with no button checked and 0 for the hidden one; both give 0, the "no
    // option" value densityCode expects.
    return option > 0 ? option : 0;
}

QString ResultWindow::resultDateText() const {
    // Stored in 24-hour form although the picker shows AM/PM: 2:05 PM becomes "14:05:00".
    return dtpResultDate->dateTime().toString("MM/dd/yyyy HH:mm:ss");
}

QString ResultWindow::interpretationText() const {
    // Back-quoting here also covers text set without typing or pasting, such as
    // appendToCurrentInterpretation's setPlainText.
    return InterpretationBox::withBackQuotes(rtfInterpretation->toPlainText());
}

bool ResultWindow::checkFindings() {
    // Passes when any category is ticked; otherwise the message shows and the findings tab is
    // brought forward.
    if (tickedCategory() >= 0)
        return true;
    ui::MsgBox("Please Check Mammographic Finding", ui::vbCritical, "Information");
    sstInterpretation->setCurrentIndex(FindingsTab);
    return false;
}

bool ResultWindow::checkDoctor(Doctor doctor, const QString& message, int style,
                               const QString& title) {
    // Only emptiness is checked here, not whether the code exists.
    if (!m_doctors[doctor].code->text().isEmpty())
        return true;
    ui::MsgBox(message, style, title);
    m_doctors[doctor].code->setFocus();
    return false;
}

void ResultWindow::keepShownNumbers() {
    m_shownHospNum = txtHospNo->text();
    m_shownIdNum = txtAdmNo->text();
}

void ResultWindow::showRequestDate(const QDateTime& requested) {
    // An invalid date-time leaves the box empty.
    txtRequestDate->setText(requested.isValid() ? controls::shownDate(requested) + " " +
                                                      controls::shownTime(requested)
                                                : QString());
}

QString ResultWindow::historyCommand(const QString& historyName, const QString& interpretation,
                                     const QString& code, const QString& resultDate) const {
    const auto q = [](const QString& value) { return data::quoted(value); };
    // Argument order: hospital number, admission number, request, history name, interpretation,
    // exam, a literal NULL, code, result date, employee code; every value passes through
    // data::quoted.
    return "Radiology..sp_Rad_UpdateHistory " + q(txtHospNo->text()) + "," + q(txtAdmNo->text()) +
           "," + q(m_requestNum) + "," + q(historyName) + "," + q(interpretation) + "," +
           q(txtExam->text()) + ", NULL, " + q(code) + "," + q(resultDate) + ", " +
           q(data::currentSession().employeeCode());
}

data::Connection& ResultWindow::connection() {
    return data::currentSession().sessionConnection();
}

data::Recordset ResultWindow::openClientSide(const QString& command) {
    // A dynamic, optimistically locked, client-side recordset on the session connection.
    return connection().open(command, data::adOpenDynamic, data::adLockOptimistic,
                             data::adUseClient);
}

controls::PatientBoxes ResultWindow::patientBoxes() const {
    // Listed in the order of controls::PatientBoxes' members, which aggregate initialization
    // follows.
    return {txtSname, txtFname,   txtMname, cmbCivilStatus, cmbSex,    txtBirth,
            txtAge,   txtAddress, txtAdmNo, txtHospNo,      txtRoomNo, txtAdmDate};
}

} // namespace results
