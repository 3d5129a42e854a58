// The two ways a report is printed. Both walk the same ReportDocument in the
// same order, so what one shows the other shows too; only the markup
// differs.

#include <algorithm>
#include <string>

#include "common/session/run_report.h"
#include "common/texts.h"

namespace ludaro {
namespace {

std::string TitleWithCount(const ReportSection& section) {
  return section.count ? section.title + ": " + std::to_string(*section.count) : section.title;
}

std::string MoreText(std::uint64_t more) { return texts::Format(texts::kMoreListed, {std::to_string(more)}); }

// ------------------------------------------------------------ Markdown

std::string MarkdownItemText(const ReportItem& item) {
  std::string text;
  if (!item.label.empty()) text += MarkdownText(item.label) + ": ";
  if (!item.strong.empty()) text += "**" + MarkdownText(item.strong) + "** ";
  text += MarkdownText(item.text);
  return item.link.empty() ? text : "[" + text + "](#" + item.link + ")";
}

void MarkdownItems(std::string& page, const std::vector<ReportItem>& items, const std::string& indent) {
  for (const auto& item : items) {
    page += indent + "- " + MarkdownItemText(item) + "\n";
    MarkdownItems(page, item.children, indent + "  ");
  }
}

void MarkdownTable(std::string& page, const ReportTable& table) {
  page += "|";
  for (const auto& column : table.columns) page += " " + MarkdownText(column) + " |";
  page += "\n|";
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    page += i < table.numeric.size() && table.numeric[i] ? "---:|" : "---|";
  page += "\n";
  for (const auto& row : table.rows) {
    page += "|";
    for (const auto& cell : row) page += " " + MarkdownText(cell) + " |";
    page += "\n";
  }
}

std::string MarkdownGridEntries(const std::vector<ReportGridEntry>& entries) {
  std::string text;
  for (const auto& entry : entries) {
    if (!text.empty()) text += "; ";
    text += MarkdownText(entry.code) + " (" + MarkdownText(entry.detail) + ")";
  }
  return text;
}

// A grid as a table under its caption; the colours are the HTML page's alone.
void MarkdownGrid(std::string& page, const ReportGrid& grid) {
  page += "<a id=\"" + grid.id + "\"></a>\n\n**" + MarkdownText(grid.caption) + "**\n\n| " + MarkdownText(grid.corner) +
          " |";
  for (const auto& column : grid.columns) page += " " + MarkdownText(column) + " |";
  page += "\n|---|";
  for (std::size_t i = 0; i < grid.columns.size(); ++i) page += "---|";
  page += "\n";
  for (std::size_t row = 0; row < grid.rows.size(); ++row) {
    page += "| " + MarkdownText(grid.rows[row]) + " |";
    for (const auto& cell : grid.cells[row]) page += " " + MarkdownGridEntries(cell) + " |";
    page += "\n";
  }
  std::string legend;
  for (const auto& entry : grid.legend)
    legend += (legend.empty() ? " " : ", ") + MarkdownText(entry.code + " " + entry.detail);
  page += "\n" + MarkdownText(grid.legendTitle) + ":" + legend + "\n\n";
}

void MarkdownSection(std::string& page, const ReportSection& section, int level) {
  // An anchor of its own: headings with accents get no portable one.
  page += "<a id=\"" + section.id + "\"></a>\n\n" + std::string(static_cast<std::size_t>(level), '#') + " " +
          MarkdownText(TitleWithCount(section)) + "\n\n";
  for (const auto& paragraph : section.paragraphs) page += MarkdownText(paragraph) + "\n\n";
  MarkdownItems(page, section.items, "");
  if (section.more > 0) page += "- " + MoreText(section.more) + "\n";
  if (!section.items.empty() || section.more > 0) page += "\n";
  if (section.table) {
    MarkdownTable(page, *section.table);
    page += "\n";
  }
  for (const auto& grid : section.grids) MarkdownGrid(page, grid);
  for (const auto& sub : section.subsections) MarkdownSection(page, sub, level + 1);
}

// ------------------------------------------------------------ HTML

// Plain, for screen and paper alike: black on white, no web fonts, a table
// row or heading never split from what follows across an A4 page.
constexpr const char* kStyle = R"(
@page { size: A4; margin: 18mm 15mm; }
body { font-family: Arial, Helvetica, sans-serif; font-size: 10.5pt; line-height: 1.35; color: #000;
       background: #fff; margin: 1.5em auto; max-width: 52em; padding: 0 1em; }
h1 { font-size: 17pt; margin: 0 0 .4em; }
h2 { font-size: 13pt; margin: 1.4em 0 .4em; padding-bottom: .15em; border-bottom: 1px solid #888; }
h3 { font-size: 11pt; margin: 1em 0 .3em; }
h2, h3 { break-after: avoid; page-break-after: avoid; }
ul { margin: .2em 0 .6em; padding-left: 1.4em; }
ul.datos { list-style: none; padding-left: 0; }
table { border-collapse: collapse; margin: .3em 0 .8em; }
th, td { border: 1px solid #999; padding: .15em .5em; text-align: left; vertical-align: top; }
th { background: #eee; }
td.n { text-align: right; }
tr { break-inside: avoid; page-break-inside: avoid; }
strong { color: #a00000; }
#resumen { border: 1px solid #888; padding: 0 .8em .3em; }
#avisos h3 { color: #7a4a00; }
summary { cursor: pointer; color: #333; }
@media print {
  body { margin: 0; max-width: none; padding: 0; font-size: 10pt; }
  a { color: inherit; text-decoration: none; }
  summary { display: none; }
}
)";

// The timetable's grids: each on an A4 landscape page of its own, a
// subject's colour printed too, its code always written beside it.
constexpr const char* kGridStyle = R"(
@page horario { size: A4 landscape; margin: 12mm; }
section.rejilla { page: horario; break-before: page; page-break-before: always; break-inside: avoid;
                  page-break-inside: avoid; }
table.horario { width: 100%; table-layout: fixed; font-size: 8pt; line-height: 1.2; margin: 0 0 .4em; }
table.horario caption { font-size: 13pt; font-weight: bold; text-align: left; padding: 0 0 .3em; }
table.horario thead th:first-child { width: 4.5em; }
table.horario th, table.horario td { padding: 1px 2px; overflow-wrap: anywhere; }
.clase { padding: 1px 3px; margin: 1px 0; border-left: 4px solid #555; -webkit-print-color-adjust: exact;
         print-color-adjust: exact; }
div.leyenda { font-size: 8pt; margin: 0; }
div.leyenda .clase { display: inline-block; margin-right: .4em; }
.c0 { background: #ffd6d6; } .c1 { background: #ffe2bf; } .c2 { background: #fff2a8; }
.c3 { background: #d8f2bf; } .c4 { background: #c3eddc; } .c5 { background: #c6e9f6; }
.c6 { background: #d3ddff; } .c7 { background: #e4d3ff; } .c8 { background: #f6d3ee; }
.c9 { background: #e6dcc8; } .c10 { background: #dcdcdc; } .c11 { background: #eef6c8; }
@media print { section.rejilla { margin: 0; } }
)";

bool HasGrids(const ReportSection& section) {
  if (!section.grids.empty()) return true;
  for (const auto& sub : section.subsections)
    if (HasGrids(sub)) return true;
  return false;
}

std::string HtmlGridEntry(const ReportGridEntry& entry) {
  return "<div class=\"clase c" + std::to_string(entry.colour) + "\"><b>" + HtmlText(entry.code) + "</b> " +
         HtmlText(entry.detail) + "</div>";
}

void HtmlGrid(std::string& page, const ReportGrid& grid) {
  page += "<section class=\"rejilla\" id=\"" + HtmlText(grid.id) + "\">\n<table class=\"horario\">\n<caption>" +
          HtmlText(grid.caption) + "</caption>\n<thead><tr><th scope=\"col\">" + HtmlText(grid.corner) + "</th>";
  for (const auto& column : grid.columns) page += "<th scope=\"col\">" + HtmlText(column) + "</th>";
  page += "</tr></thead>\n<tbody>\n";
  for (std::size_t row = 0; row < grid.rows.size(); ++row) {
    page += "<tr><th scope=\"row\">" + HtmlText(grid.rows[row]) + "</th>";
    for (const auto& cell : grid.cells[row]) {
      page += "<td>";
      for (const auto& entry : cell) page += HtmlGridEntry(entry);
      page += "</td>";
    }
    page += "</tr>\n";
  }
  page += "</tbody>\n</table>\n<div class=\"leyenda\">" + HtmlText(grid.legendTitle) + ":";
  for (const auto& entry : grid.legend) page += " " + HtmlGridEntry(entry);
  page += "</div>\n</section>\n";
}

std::string HtmlItemText(const ReportItem& item) {
  std::string text;
  if (!item.label.empty()) text += HtmlText(item.label) + ": ";
  if (!item.strong.empty()) text += "<strong>" + HtmlText(item.strong) + "</strong> ";
  text += HtmlText(item.text);
  return item.link.empty() ? text : "<a href=\"#" + HtmlText(item.link) + "\">" + text + "</a>";
}

void HtmlItems(std::string& page, const std::vector<ReportItem>& items, const char* listClass = nullptr) {
  page += listClass ? std::string("<ul class=\"") + listClass + "\">\n" : std::string("<ul>\n");
  for (const auto& item : items) {
    page += "<li>" + HtmlItemText(item);
    if (!item.children.empty()) {
      page += "\n";
      HtmlItems(page, item.children);
    }
    page += "</li>\n";
  }
  page += "</ul>\n";
}

void HtmlTable(std::string& page, const ReportTable& table) {
  const auto numeric = [&](std::size_t i) { return i < table.numeric.size() && table.numeric[i]; };
  page += "<table>\n<thead><tr>";
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    page += std::string(numeric(i) ? "<th class=\"n\">" : "<th>") + HtmlText(table.columns[i]) + "</th>";
  page += "</tr></thead>\n<tbody>\n";
  for (const auto& row : table.rows) {
    page += "<tr>";
    for (std::size_t i = 0; i < row.size(); ++i)
      page += std::string(numeric(i) ? "<td class=\"n\">" : "<td>") + HtmlText(row[i]) + "</td>";
    page += "</tr>\n";
  }
  page += "</tbody>\n</table>\n";
}

// Lists longer than this fold behind their count, open at first.
constexpr std::size_t kFoldAfter = 5;

void HtmlSection(std::string& page, const ReportSection& section, int level) {
  const std::string heading = "h" + std::to_string(level);
  page += "<section id=\"" + HtmlText(section.id) + "\">\n<" + heading + ">" + HtmlText(TitleWithCount(section)) +
          "</" + heading + ">\n";
  for (const auto& paragraph : section.paragraphs) page += "<p>" + HtmlText(paragraph) + "</p>\n";
  if (!section.items.empty() || section.more > 0) {
    const bool fold = section.foldable && section.items.size() > kFoldAfter;
    if (fold)
      page += "<details open>\n<summary>" + texts::Format(texts::kListedCount, {std::to_string(section.items.size())}) +
              "</summary>\n";
    std::vector<ReportItem> items = section.items;
    if (section.more > 0) items.push_back({"", "", MoreText(section.more), "", {}});
    HtmlItems(page, items);
    if (fold) page += "</details>\n";
  }
  if (section.table) HtmlTable(page, *section.table);
  for (const auto& grid : section.grids) HtmlGrid(page, grid);
  for (const auto& sub : section.subsections) HtmlSection(page, sub, level + 1);
  page += "</section>\n";
}

}  // namespace

std::string MarkdownText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '\r' || c == '\n') {
      escaped += ' ';
      continue;
    }
    if (std::string_view("\\`*_[]<>|#!~").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string HtmlText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
        break;
    }
  }
  return escaped;
}

std::string RenderMarkdown(const ReportDocument& document) {
  std::string page = "# " + MarkdownText(document.title) + "\n\n";
  MarkdownItems(page, document.facts, "");
  page += "\n";
  for (const auto& section : document.sections) MarkdownSection(page, section, 2);
  return page;
}

std::string RenderHtml(const ReportDocument& document) {
  std::string page = "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                     HtmlText(document.title) + "</title>\n<style>" + kStyle;
  if (std::any_of(document.sections.begin(), document.sections.end(), HasGrids)) page += kGridStyle;
  page += "</style>\n</head>\n<body>\n<h1>" + HtmlText(document.title) + "</h1>\n";
  HtmlItems(page, document.facts, "datos");
  for (const auto& section : document.sections) HtmlSection(page, section, 2);
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace ludaro
