#include "update/news_link.h"

#include <QUrl>

namespace zarvex {

std::string NewsLinkAddress(const TAdInfo& entry, const std::string& productName,
                            const std::string& newestVersion) {
    QUrl url(QString::fromStdString(entry.Url).trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) return {};
    const QString asker = QString::fromStdString(productName + " " + newestVersion).trimmed();
    // A link that has a query of its own keeps it.
    url.setQuery(url.hasQuery() ? url.query(QUrl::FullyEncoded) + "&" + asker : asker, QUrl::TolerantMode);
    return url.toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace zarvex
