/*
 * Shows a rendered PageModel in a print preview, with page navigation, zoom, an outline tree,
 * printing and export. viewReport renders the Report into m_model. showModel then fills the tree
 * and repaints the preview, whose paintRequested signal paints m_model. Each page move ends in
 * updateNavigation, which keeps the buttons and the page box in step. Printing and export use
 * m_model as shown, without rendering again.
 */
#include "reportengine/ReportViewer.h"

#include "reportengine/PagePainter.h"
#include "reportengine/PrintService.h"
#include "reportengine/Report.h"

#include "src/ui/Guard.h"
#include "src/ui/Icons.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace reportengine {

namespace {

// setZoom understands each entry and selects the matching one; the first entry matches the
// fit-to-width mode the constructor starts in.
const QStringList kZooms{"Fit width", "Fit page", "50%", "75%", "100%", "125%", "150%", "200%"};
// Pixels of the preview's background left above and beside a page shown from its top.
constexpr int kPageMargin = 8;

} // namespace

ReportViewer::ReportViewer(QWidget* parent)
    : QWidget(parent)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("tlbViewer");
    // Adds a tool bar action with its object name, text, icon and tooltip; actions appear in the
    // order they are made.
    auto action = [this](const QString& name, const QString& text, const QIcon& icon,
                         const QString& tip) {
        QAction* a = m_toolBar->addAction(icon, text);
        a->setObjectName(name);
        a->setToolTip(tip);
        return a;
    };
    auto standard = [this](QStyle::StandardPixmap icon) { return style()->standardIcon(icon); };
    m_first = action("actFirstPage", "First", standard(QStyle::SP_MediaSkipBackward),
                     "Go to the first page");
    m_previous = action("actPreviousPage", "Previous", standard(QStyle::SP_MediaSeekBackward),
                        "Go to the previous page");
    m_pageNumber = new QSpinBox(this);
    m_pageNumber->setObjectName("spnPage");
    // The range stays 1 to 1 until updateNavigation resets it. With keyboard tracking off, a typed
    // number jumps only when entered, not on each digit.
    m_pageNumber->setRange(1, 1);
    m_pageNumber->setKeyboardTracking(false);
    m_toolBar->addWidget(m_pageNumber);
    m_pageCount = new QLabel(" of 1 ", this);
    m_pageCount->setObjectName("lblPageCount");
    m_toolBar->addWidget(m_pageCount);
    m_next =
        action("actNextPage", "Next", standard(QStyle::SP_MediaSeekForward), "Go to the next page");
    m_last =
        action("actLastPage", "Last", standard(QStyle::SP_MediaSkipForward), "Go to the last page");
    m_toolBar->addSeparator();
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName("cmbZoom");
    m_zoom->setToolTip("Zoom");
    m_zoom->addItems(kZooms);
    m_toolBar->addWidget(m_zoom);
    m_toolBar->addSeparator();
    m_print = action("actPrint", "Print", ui::printIcon(), "Print the report on a printer");
    const struct {
        ExportFormat format;
        const char* name;
        QIcon icon;
        const char* tip;
    } exports[] = {
        {ExportFormat::Pdf, "actExportPdf", ui::pdfIcon(), "Save the report as a PDF file"},
        {ExportFormat::Excel, "actExportExcel", ui::excelIcon(),
         "Save the report's rows and totals as an Excel workbook"},
        {ExportFormat::Csv, "actExportCsv", ui::csvIcon(),
         "Save the report's rows and totals as a CSV file"},
    };
    // Each export action runs exportTo through ui::guard, with its own format captured by value.
    for (const auto& e : exports) {
        QAction* a = action(e.name, exportCaption(e.format), e.icon, e.tip);
        connect(a, &QAction::triggered, this,
                [this, format = e.format] { ui::guard([this, format] { exportTo(format); }); });
        m_exports << a;
    }
    m_refresh = action("actRefresh", "Refresh", standard(QStyle::SP_BrowserReload),
                       "Read the report's data again");
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(m_toolBar);

    m_splitter = new QSplitter(this);
    m_groupTree = new QTreeWidget(m_splitter);
    m_groupTree->setObjectName("treGroups");
    m_groupTree->setHeaderHidden(true);
    // The preview draws with m_printer, which showModel prepares from each new model before asking
    // for a repaint.
    m_preview = new QPrintPreviewWidget(m_printer.get(), m_splitter);
    m_preview->setObjectName("preview");
    m_splitter->addWidget(m_groupTree);
    m_splitter->addWidget(m_preview);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({160, 800});
    m_groupTree->hide();
    layout->addWidget(m_splitter, 1);

    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { PagePainter::print(m_model, *printer); });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] { updateNavigation(); });
    connect(m_first, &QAction::triggered, this, [this] { firstPage(); });
    connect(m_previous, &QAction::triggered, this, [this] { previousPage(); });
    connect(m_next, &QAction::triggered, this, [this] { nextPage(); });
    connect(m_last, &QAction::triggered, this, [this] { lastPage(); });
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int page) { goToPage(page); });
    connect(m_zoom, &QComboBox::textActivated, this, [this](const QString& z) { setZoom(z); });
    connect(m_print, &QAction::triggered, this, [this] { ui::guard([this] { printReport(); }); });
    connect(m_refresh, &QAction::triggered, this, [this] { ui::guard([this] { refresh(); }); });
    // Outline entries store a page counted from 0, while goToPage counts from 1.
    connect(m_groupTree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { goToPage(item->data(0, Qt::UserRole).toInt() + 1); });
    connect(m_groupTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { goToPage(item->data(0, Qt::UserRole).toInt() + 1); });
    m_preview->fitToWidth();
    // The preview centres the page it shows; a page taller than the window
    // would open in its middle. Whenever the view is laid out again, the
    // current page shows from its top-left corner.
    m_pageView = m_preview->findChild<QGraphicsView*>();
    // Without the inner view the pages still show, only not scrolled to their top.
    if (m_pageView)
        m_pageView->viewport()->installEventFilter(this);
    updateNavigation();
}

ReportViewer::~ReportViewer() = default;

// Only resizes of the preview's viewport are acted on; every event is passed on unchanged.
bool ReportViewer::eventFilter(QObject* watched, QEvent* event) {
    if (m_pageView && watched == m_pageView->viewport() && event->type() == QEvent::Resize)
        // After the preview has fitted the page to the new size.
        QTimer::singleShot(0, this, [this] { showPageFromTop(); });
    return QWidget::eventFilter(watched, event);
}

// Scrolls so the current page's top-left corner sits kPageMargin pixels inside the view. The
// scene's top-level items are taken as the pages, sorted from top to bottom, so the n-th item is
// page n.
void ReportViewer::showPageFromTop() {
    if (!m_pageView || !m_pageView->scene() || m_model.pageCount() == 0)
        return;
    QList<QGraphicsItem*> pages;
    for (QGraphicsItem* item : m_pageView->scene()->items())
        if (!item->parentItem())
            pages << item;
    std::sort(pages.begin(), pages.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
        return a->sceneBoundingRect().top() < b->sceneBoundingRect().top();
    });
    const int page = currentPage();
    if (page < 1 || page > pages.size())
        return;
    const QRectF shown = pages[page - 1]->sceneBoundingRect();
    // For example, with the page corner at (40, 300) in view pixels and scroll values (0, 1000),
    // the bars move to 32 and 1292.
    const QPoint corner = m_pageView->mapFromScene(shown.topLeft());
    m_pageView->horizontalScrollBar()->setValue(m_pageView->horizontalScrollBar()->value() +
                                                corner.x() - kPageMargin);
    m_pageView->verticalScrollBar()->setValue(m_pageView->verticalScrollBar()->value() +
                                              corner.y() - kPageMargin);
}

// Only stores the report; nothing is rendered until viewReport.
void ReportViewer::setReportSource(std::shared_ptr<Report> report) {
    m_report = std::move(report);
}

void ReportViewer::viewReport() {
    // With no report, the model is empty and navigation, print and export are disabled. If render
    // throws, the assignment never happens and the old pages stay.
    m_model = m_report ? m_report->render() : PageModel{};
    showModel();
}

void ReportViewer::refresh() {
    // The flag also blocks calls made in code, not only the hidden button.
    if (m_enableRefresh)
        viewReport();
}

void ReportViewer::showModel() {
    PagePainter::preparePrinter(*m_printer, m_model);
    m_groupTree->clear();
    QList<QTreeWidgetItem*> parents;
    for (const OutlineEntry& entry : m_model.outline) {
        // parents holds one item per level above the entry, so trimming it makes the entry a child
        // of the nearest shallower item. Levels 0, 1, 1, 0 give A with children B and C, then D
        // beside A.
        while (parents.size() > entry.level)
            parents.removeLast();
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(m_groupTree)
                                       : new QTreeWidgetItem(parents.last());
        item->setText(0, entry.text.isEmpty() ? "(none)" : entry.text);
        item->setData(0, Qt::UserRole, entry.page);
        parents << item;
    }
    m_groupTree->expandAll();
    m_groupTree->setVisible(m_displayGroupTree && !m_model.outline.isEmpty());
    m_preview->updatePreview();
    m_preview->setCurrentPage(1);
    showPageFromTop();
    updateNavigation();
}

void ReportViewer::setDisplayGroupTree(bool on) {
    m_displayGroupTree = on;
    m_groupTree->setVisible(on && !m_model.outline.isEmpty());
}

void ReportViewer::setEnableRefreshButton(bool on) {
    m_enableRefresh = on;
    m_refresh->setVisible(on);
    m_refresh->setEnabled(on);
}

// 0 when there are no pages; otherwise the preview's own page, counted from 1.
int ReportViewer::currentPage() const {
    return m_model.pageCount() == 0 ? 0 : m_preview->currentPage();
}

void ReportViewer::goToPage(int page) {
    if (m_model.pageCount() == 0)
        return;
    // Out-of-range pages are clamped: with 5 pages, 0 goes to 1 and 9 goes to 5.
    m_preview->setCurrentPage(qBound(1, page, m_model.pageCount()));
    showPageFromTop();
    updateNavigation();
}

void ReportViewer::updateNavigation() {
    const int count = m_model.pageCount();
    const int page = currentPage();
    m_first->setEnabled(page > 1);
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < count);
    m_last->setEnabled(page < count);
    m_print->setEnabled(count > 0);
    for (QAction* a : m_exports)
        a->setEnabled(count > 0);
    // Blocked so setting the value does not call goToPage back. With no pages the range is 0 to 1,
    // so the value 0 fits.
    const QSignalBlocker blocker(m_pageNumber);
    m_pageNumber->setRange(count > 0 ? 1 : 0, qMax(1, count));
    m_pageNumber->setValue(page);
    m_pageCount->setText(" of " + QString::number(count) + " ");
}

void ReportViewer::setZoom(const QString& zoom) {
    const QString z = zoom.trimmed();
    if (z.compare("Fit width", Qt::CaseInsensitive) == 0) {
        m_preview->fitToWidth();
    } else if (z.compare("Fit page", Qt::CaseInsensitive) == 0) {
        m_preview->fitInView();
    } else {
        bool ok = false;
        // Accepts 75%, 75 or 75 %; anything else, or a value at or below zero, leaves the zoom as
        // it was.
        const double percent = QString(z).remove('%').trimmed().toDouble(&ok);
        if (!ok || percent <= 0)
            return;
        m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        // The preview's factor 1 shows the page at the printer's resolution on
        // screen pixels; a percentage means the paper's own size.
        m_preview->setZoomFactor(percent / 100.0 * logicalDpiX() / m_printer->resolution());
    }
    const QSignalBlocker blocker(m_zoom);
    // The match ignores case; a percentage not in the list leaves the box's selection unchanged.
    const int index = m_zoom->findText(z, Qt::MatchFixedString);
    if (index >= 0)
        m_zoom->setCurrentIndex(index);
    showPageFromTop();
}

QString ReportViewer::zoom() const {
    switch (m_preview->zoomMode()) {
    case QPrintPreviewWidget::FitToWidth:
        return "Fit width";
    case QPrintPreviewWidget::FitInView:
        return "Fit page";
    case QPrintPreviewWidget::CustomZoom:
        break;
    }
    // Inverts the conversion in setZoom and rounds: a factor of 0.06 with a 1200 dpi printer on a
    // 96 dpi screen reads back as 75%.
    const double percent = m_preview->zoomFactor() * m_printer->resolution() / logicalDpiX() * 100;
    return QString::number(qRound(percent)) + "%";
}

qreal ReportViewer::zoomFactor() const {
    return m_preview->zoomFactor();
}

// Prints on a fresh printer, so the preview's printer keeps its settings. The dialog always opens;
// false means there are no pages or the dialog was cancelled.
bool ReportViewer::printReport() {
    if (m_model.pageCount() == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    PagePainter::preparePrinter(printer, m_model);
    PrintService& service = PrintService::current();
    if (!service.choosePrinter(printer, m_model.pageCount(), this))
        return false;
    int from = 0;
    int to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    PagePainter::print(m_model, printer, from, to);
    return true;
}

bool ReportViewer::exportTo(ExportFormat format) {
    if (m_model.pageCount() == 0)
        return false;
    // Suggests the report file's name without its last suffix, plus the format's suffix, or report
    // plus the suffix when no source is set.
    const QString suggested =
        m_report ? QFileInfo(m_report->fileName()).completeBaseName() : "report";
    const QString path = PrintService::current().chooseExportFile(
        format, suggested + "." + fileSuffix(format), this);
    // An empty path means the chooser was cancelled.
    if (path.isEmpty())
        return false;
    exportReport(m_model, format, path);
    return true;
}

} // namespace reportengine
