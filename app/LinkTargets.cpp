/*
 * Packs a hotspot's target text into a URL and later turns that URL into pages and a line of
 * description. Resolve undoes LinkAddress: it checks the scheme, reads the path back, has the
 * topic index look it up and words the outcome by its kind. Both sides must agree on scheme, path
 * decoding and popup query.
 */
#include "app/LinkTargets.h"

#include <QStringList>

namespace scrivet::rtfview {
namespace {

// QUrl lower-cases schemes, so this must stay lower case for the comparison in Resolve to match.
constexpr char kLinkScheme[] = "scrivet-link";
constexpr char kPopupQuery[] = "popup";

QString Joined(const std::vector<std::string>& keywords) {
  QStringList list;
  for (const std::string& keyword : keywords) list << QString::fromStdString(keyword);
  return list.join("; ");
}

}  // namespace

QUrl LinkAddress(const rtf::Link& link) {
  QUrl url;
  url.setScheme(kLinkScheme);
  // DecodedMode takes a '%' in the target literally; FullyDecoded in Resolve gives the same text
  // back.
  url.setPath(QString::fromStdString(link.target), QUrl::DecodedMode);
  if (link.kind == rtf::LinkKind::Popup) url.setQuery(kPopupQuery);
  return url;
}

Destination Resolve(const TopicIndex& index, const QUrl& address) {
  Destination to;
  if (address.scheme() != kLinkScheme) return to;
  const rtf::Link link =
      rtf::ParseLinkTarget(address.path(QUrl::FullyDecoded).toStdString(), false);
  const rtf::Resolution where = index.Resolve(link);
  for (const rtf::TopicRef& ref : where.topics) to.pages.push_back(index.PageOf(ref));
  const QString context = QString::fromStdString(link.context);
  to.popup = address.query() == kPopupQuery;
  switch (where.kind) {
    case rtf::Resolution::Kind::Topic:
      to.description = context;
      break;
    case rtf::Resolution::Kind::Undefined:
      to.description = "No topic defines " + context;
      break;
    case rtf::Resolution::Kind::OtherFile:
      to.description = "In the help file " + QString::fromStdString(link.file);
      break;
    case rtf::Resolution::Kind::ALink:
      to.keyword_link = true;
      to.description = to.pages.empty() ? "No topic has the keyword " + Joined(where.keywords)
                                        : "Topics of " + Joined(where.keywords);
      break;
    case rtf::Resolution::Kind::Macro:
      to.description = "Macro: " + context;
      break;
  }
  return to;
}

}  // namespace scrivet::rtfview
