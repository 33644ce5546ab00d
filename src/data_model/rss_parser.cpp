#include "data_model/rss_parser.h"

#include "data_model/xml_body.h"

#include <expat.h>
#include <QHash>
#include <QSet>
#include <cstring>
#include <string>

namespace RssParser {
namespace {

/// Feeds often carry HTML's named entities, which XML does not declare: they are declared here,
/// as the document type outside every feed, and stand for their characters instead of failing
/// the whole feed. A feed's own declarations come first and win. Other undeclared entities
/// still fail.
constexpr char htmlEntities[] =
    "<!ENTITY nbsp '&#xA0;'><!ENTITY iexcl '&#xA1;'><!ENTITY cent '&#xA2;'>"
    "<!ENTITY pound '&#xA3;'><!ENTITY yen '&#xA5;'><!ENTITY sect '&#xA7;'>"
    "<!ENTITY copy '&#xA9;'><!ENTITY laquo '&#xAB;'><!ENTITY shy '&#xAD;'>"
    "<!ENTITY reg '&#xAE;'><!ENTITY deg '&#xB0;'><!ENTITY plusmn '&#xB1;'>"
    "<!ENTITY micro '&#xB5;'><!ENTITY para '&#xB6;'><!ENTITY middot '&#xB7;'>"
    "<!ENTITY raquo '&#xBB;'><!ENTITY iquest '&#xBF;'><!ENTITY times '&#xD7;'>"
    "<!ENTITY divide '&#xF7;'><!ENTITY ndash '&#x2013;'><!ENTITY mdash '&#x2014;'>"
    "<!ENTITY lsquo '&#x2018;'><!ENTITY rsquo '&#x2019;'><!ENTITY ldquo '&#x201C;'>"
    "<!ENTITY rdquo '&#x201D;'><!ENTITY bull '&#x2022;'><!ENTITY hellip '&#x2026;'>"
    "<!ENTITY euro '&#x20AC;'><!ENTITY trade '&#x2122;'><!ENTITY larr '&#x2190;'>"
    "<!ENTITY rarr '&#x2192;'><!ENTITY ensp '&#x2002;'><!ENTITY emsp '&#x2003;'>"
    "<!ENTITY thinsp '&#x2009;'><!ENTITY zwnj '&#x200C;'><!ENTITY zwj '&#x200D;'>";

/// The body is given to the reader in pieces of this size, so that a piece of markup longer
/// than maxMarkupBytes is refused before the reader has taken all of it. The reader reads a
/// piece of markup that the end of a piece cuts again from its start with the next piece: once
/// at most, as one that the end of the next piece still cuts is longer than the bound.
constexpr qsizetype pieceBytes = maxMarkupBytes;

qint64 lengthOf(QStringView text) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  // A negative size is as meaningless as a missing one.
  return ok && n > 0 ? n : 0;
}

/// The item fields read from elements of their name.
enum class Field { none, title, description, link, guid, pubDate, category, enclosure };

Field fieldNamed(const char* name) {
  static const QHash<QByteArray, Field> fields = {
      {"title", Field::title},        {"description", Field::description},
      {"link", Field::link},          {"guid", Field::guid},
      {"pubDate", Field::pubDate},    {"category", Field::category},
      {"enclosure", Field::enclosure}};
  return fields.value(QByteArray::fromRawData(name, qsizetype(std::strlen(name))), Field::none);
}

/// One document read by expat, without namespace processing, as its handlers are called: the
/// items of the first channel are gathered and every bound is checked as the reader reaches it.
class FeedReader {
 public:
  /// `standalone`: whether the document said it stands alone.
  explicit FeedReader(bool standalone)
      : parser_(XML_ParserCreate("UTF-8")), standalone_(standalone) {
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, onStart, onEnd);
    XML_SetCharacterDataHandler(parser_, onText);
    XML_SetSkippedEntityHandler(parser_, onSkippedEntity);
    XML_SetEntityDeclHandler(parser_, onEntityDeclaration);
    XML_SetAttlistDeclHandler(parser_, onAttributeDeclaration);
    XML_SetStartDoctypeDeclHandler(parser_, onDoctype);
    // Every feed is read as one whose document type lies outside it, which this reader gives
    // as HTML's entities: undeclared entities then reach onSkippedEntity instead of failing.
    XML_UseForeignDTD(parser_, XML_TRUE);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_ALWAYS);
    XML_SetExternalEntityRefHandler(parser_, onExternalEntity);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser_, maxExpansion);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(
        parser_, static_cast<unsigned long long>(expansionThreshold));
  }
  ~FeedReader() { XML_ParserFree(parser_); }
  FeedReader(const FeedReader&) = delete;
  FeedReader& operator=(const FeedReader&) = delete;

  Result read(QByteArrayView utf8) {
    for (qsizetype at = 0;; at += pieceBytes) {
      const qsizetype n = std::min(pieceBytes, utf8.size() - at);
      const bool last = at + n == utf8.size();
      if (XML_Parse(parser_, utf8.data() + at, int(n), last) != XML_STATUS_OK) break;
      if (last) break;
      if (at + n - XML_GetCurrentByteIndex(parser_) > maxMarkupBytes) {
        refuse(Failure::Reason::tooMuchMarkup,
               QStringLiteral("a piece of markup longer than %1 bytes").arg(maxMarkupBytes));
        break;
      }
    }
    if (failure_) return *failure_;
    if (XML_GetErrorCode(parser_) != XML_ERROR_NONE) return readerFailure();
    if (!items_) return Failure{Failure::Reason::unreadable, QStringLiteral("channel not found")};
    return *std::move(items_);
  }

 private:
  static FeedReader& of(void* data) { return *static_cast<FeedReader*>(data); }

  static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    of(data).startElement(name, attributes);
  }
  static void XMLCALL onEnd(void* data, const XML_Char*) { of(data).endElement(); }
  static void XMLCALL onText(void* data, const XML_Char* text, int length) {
    of(data).takeText(text, length);
  }
  static void XMLCALL onSkippedEntity(void* data, const XML_Char* name, int isParameterEntity) {
    if (!isParameterEntity) of(data).undeclaredEntity(name);
  }
  static void XMLCALL onEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                          const XML_Char*, const XML_Char*, const XML_Char*,
                                          const XML_Char*) {
    of(data).declaration();
  }
  static void XMLCALL onAttributeDeclaration(void* data, const XML_Char*, const XML_Char*,
                                             const XML_Char*, const XML_Char*, int) {
    of(data).declaration();
  }
  static void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char* systemId,
                                const XML_Char*, int) {
    if (systemId) of(data).doctypeSystemId_ = systemId;
  }
  /// Nothing outside the body is read: the document type outside it is HTML's entities (once),
  /// every other external entity is empty. Each reference counts as a name; those of the
  /// document type are still parsed, so that the reader takes the declarations after them.
  static int XMLCALL onExternalEntity(XML_Parser parser, const XML_Char* context, const XML_Char*,
                                      const XML_Char* systemId, const XML_Char*) {
    FeedReader& reader = of(XML_GetUserData(parser));
    reader.declaration();
    if (reader.failure_) return XML_STATUS_ERROR;
    // An entity referenced in content.
    if (context) return XML_STATUS_OK;
    const bool documentType = !systemId || reader.doctypeSystemId_ == systemId;
    const bool html = documentType && !reader.htmlEntitiesRead_;
    reader.htmlEntitiesRead_ = reader.htmlEntitiesRead_ || html;
    XML_Parser outside = XML_ExternalEntityParserCreate(parser, context, nullptr);
    if (!outside) return XML_STATUS_ERROR;
    XML_SetEntityDeclHandler(outside, nullptr);
    const XML_Status status =
        XML_Parse(outside, htmlEntities, html ? int(sizeof htmlEntities - 1) : 0, XML_TRUE);
    XML_ParserFree(outside);
    return status;
  }

  void startElement(const XML_Char* name, const XML_Char** attributes) {
    if (failure_) return;
    if (++depth_ > maxDepth) {
      return refuse(Failure::Reason::tooDeep,
                    QStringLiteral("elements nested deeper than %1 levels").arg(maxDepth));
    }
    countName(name);
    // Those the document type gives the element come last; their names are counted with its
    // declarations.
    const int specified = XML_GetSpecifiedAttributeCount(parser_);
    for (int i = 0; attributes[i] && !failure_; i += 2) {
      if (i < specified) countName(attributes[i]);
      ++attributes_;
    }
    if (attributes_ > maxAttributes) {
      return refuse(Failure::Reason::tooMuchMarkup,
                    QStringLiteral("more than %1 attributes").arg(maxAttributes));
    }
    if (failure_) return;
    if (channelDepth_ == 0 && std::strcmp(name, "channel") == 0) {
      channelDepth_ = depth_;
      items_.emplace();
    } else if (channelDepth_ > 0 && depth_ == channelDepth_ + 1 && std::strcmp(name, "item") == 0) {
      startItem();
    } else if (item_ && depth_ == channelDepth_ + 2) {
      startField(fieldNamed(name), attributes);
    }
  }

  void endElement() {
    if (failure_) return;
    if (field_ != Field::none && depth_ == channelDepth_ + 2) endField();
    if (item_ && depth_ == channelDepth_ + 1) {
      items_->append(*std::move(item_));
      item_.reset();
    }
    // Past the first channel no other is read.
    if (depth_ == channelDepth_) channelDepth_ = -1;
    --depth_;
  }

  void takeText(const XML_Char* text, int length) {
    if (failure_) return;
    count(length);
    if (field_ != Field::none && field_ != Field::enclosure)
      fieldText_.append(text, size_t(length));
  }

  void startItem() {
    if (items_->size() >= maxItems) {
      return refuse(Failure::Reason::tooManyItems,
                    QStringLiteral("more than %1 items").arg(maxItems));
    }
    item_.emplace();
  }

  void startField(Field field, const XML_Char** attributes) {
    field_ = field;
    fieldText_.clear();
    if (field != Field::enclosure) return;
    RssEnclosure e;
    for (const XML_Char** a = attributes; *a; a += 2) {
      if (std::strcmp(a[0], "url") == 0) {
        e.url = QString::fromUtf8(a[1]);
        count(qint64(e.url->size()));
      } else if (std::strcmp(a[0], "length") == 0) {
        e.length = lengthOf(QString::fromUtf8(a[1]));
      }
    }
    if (!item_->enclosure) item_->enclosure = std::move(e);
  }

  void endField() {
    const auto setOnce = [this](std::optional<QString>& value) {
      if (!value) value = QString::fromUtf8(fieldText_.data(), qsizetype(fieldText_.size()));
    };
    switch (field_) {
      case Field::title:
        setOnce(item_->title);
        break;
      case Field::description:
        setOnce(item_->description);
        break;
      case Field::link:
        setOnce(item_->link);
        break;
      case Field::guid:
        setOnce(item_->guid);
        break;
      case Field::pubDate:
        setOnce(item_->pubDate);
        break;
      case Field::category:
        item_->categories.append(
            QString::fromUtf8(fieldText_.data(), qsizetype(fieldText_.size())));
        break;
      case Field::enclosure:
      case Field::none:
        break;
    }
    field_ = Field::none;
    fieldText_.clear();
  }

  void undeclaredEntity(const XML_Char* name) {
    // The document type the feed names, which is not read, may declare it: it stands for
    // nothing, unless the feed stands alone.
    if (failure_ || (!doctypeSystemId_.empty() && !standalone_)) return;
    refuse(Failure::Reason::unreadable,
           QStringLiteral("Entity '%1' not declared.").arg(QString::fromUtf8(name)));
  }

  void declaration() {
    if (failure_) return;
    ++names_;
    refuseManyNames();
  }

  void countName(const XML_Char* name) {
    const QByteArray written = QByteArray::fromRawData(name, qsizetype(std::strlen(name)));
    // Runs of one name (siblings, a repeated attribute) are looked up once.
    if (written == lastName_) return;
    auto seen = namesSeen_.constFind(written);
    if (seen == namesSeen_.cend()) {
      seen = namesSeen_.insert(QByteArray(written.constData(), written.size()));
      ++names_;
      refuseManyNames();
    }
    lastName_ = *seen;
  }

  void refuseManyNames() {
    if (names_ <= maxNames) return;
    refuse(Failure::Reason::tooMuchMarkup,
           QStringLiteral("more than %1 names of elements, attributes and entities").arg(maxNames));
  }

  void count(qint64 bytes) {
    text_ += bytes;
    if (text_ <= maxTextBytes) return;
    refuse(Failure::Reason::tooMuchText,
           QStringLiteral("more than %1 bytes of text").arg(maxTextBytes));
  }

  /// The first refusal stands; the reader stops at it.
  void refuse(Failure::Reason reason, const QString& message) {
    if (failure_) return;
    failure_ = Failure{reason, positioned(message)};
    XML_StopParser(parser_, XML_FALSE);
  }

  Failure readerFailure() const {
    const XML_Error code = XML_GetErrorCode(parser_);
    const Failure::Reason reason = code == XML_ERROR_AMPLIFICATION_LIMIT_BREACH
                                       ? Failure::Reason::tooMuchText
                                       : Failure::Reason::unreadable;
    return Failure{reason, positioned(QString::fromUtf8(XML_ErrorString(code)))};
  }

  QString positioned(const QString& message) const {
    return QStringLiteral("%1 (line %2, column %3)")
        .arg(message)
        .arg(XML_GetCurrentLineNumber(parser_))
        .arg(XML_GetCurrentColumnNumber(parser_) + 1);
  }

  XML_Parser parser_;
  const bool standalone_;
  std::optional<Failure> failure_;
  /// The channel's items, from its start on.
  std::optional<QList<RssItem>> items_;
  /// The item being read, and the field of it.
  std::optional<RssItem> item_;
  Field field_ = Field::none;
  std::string fieldText_;
  int depth_ = 0;
  /// The depth of the first channel; 0 before it, -1 past it.
  int channelDepth_ = 0;
  qint64 text_ = 0;
  qint64 attributes_ = 0;
  qint64 names_ = 0;
  QSet<QByteArray> namesSeen_;
  QByteArray lastName_;
  std::string doctypeSystemId_;
  bool htmlEntitiesRead_ = false;
};

}  // namespace

Result parse(const QByteArray& body) {
  const XmlBody::Utf8 utf8 = XmlBody::utf8(body);
  if (!utf8.error.isEmpty()) return Failure{Failure::Reason::unreadable, utf8.error};
  return FeedReader(utf8.standalone).read(utf8.text);
}

}  // namespace RssParser
