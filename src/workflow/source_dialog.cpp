#include "workflow/source_dialog.h"

#include <QFileDialog>

#include "workflow/source_formats.h"

namespace zarvex {

namespace {

// "AVI files (*.avi) (*.avi)": the dialog reads the patterns from the last parentheses and, with
// its filter details hidden, shows only the description.
QStringList NameFilters() {
    QStringList filters;
    for (const TSourceFilter& filter : SourceFilters()) {
        QStringList patterns;
        for (const std::string& pattern : FilterPatterns(filter))
            patterns.append(QString::fromStdString(pattern));
        filters.append(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(filter.Description),
                                                     patterns.join(QLatin1Char(' '))));
    }
    return filters;
}

}  // namespace

std::vector<std::string> TQtSourceDialog::ChooseSources() {
    if (!dialog_) {
        dialog_ = new QFileDialog(parent_);
        dialog_->setFileMode(QFileDialog::ExistingFiles);
        dialog_->setAcceptMode(QFileDialog::AcceptOpen);
        dialog_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
        dialog_->setNameFilters(NameFilters());
        dialog_->setSizeGripEnabled(true);
    }
    std::vector<std::string> paths;
    if (dialog_->exec() != QDialog::Accepted) return paths;
    for (const QString& file : dialog_->selectedFiles())
        paths.push_back(file.toStdString());
    return paths;
}

}  // namespace zarvex
