/*
 * Holds the site's style rules and its search script as raw string literals and hands out views of
 * them. The literals last as long as the program, so a caller can keep a view without copying the
 * text. The two depend on each other: the script swaps contents and results through the hidden
 * attribute, which the sheet enforces, and gives its form the class the sheet styles. The script
 * also needs the page's header band, its contents section and a data-search attribute that lists
 * the index files.
 */
#include "html/Assets.h"

namespace scrivet::html {

std::string_view Stylesheet() {
  // The hidden rule carries !important so that no display rule added later can keep a hidden
  // section on screen. Paragraphs and h1.title keep spaces and line breaks with pre-wrap and set
  // their tabs 48px apart; h1.title also undoes the size and colour of the plain h1 rule. The
  // literal ends at the first closing parenthesis followed by a double quote, so the text must not
  // contain that pair.
  return R"(body { margin: 0; font-family: Arial, sans-serif; font-size: 10pt; background: #fff; color: #000; }
[hidden] { display: none !important; }
.band { position: sticky; top: 0; background: #ececE4; border-bottom: 1px solid #b0b0a8; padding: 4px 8px; }
main { padding: 4px 8px; }
p { margin: 0; white-space: pre-wrap; tab-size: 48px; -moz-tab-size: 48px; }
nav.bar { font-size: 9pt; margin-bottom: 4px; }
nav.bar a, nav.bar span { margin-right: 12px; }
nav.bar .off { color: #808080; }
h1 { font-size: 14pt; color: #000080; margin: 4px 0; }
h2 { font-size: 11pt; margin: 10px 0 4px; }
a.jump, a.popup { color: #008000; text-decoration: underline; }
a.popup { text-decoration-style: dotted; }
a.uncoloured { color: inherit; }
a.plain { color: inherit; text-decoration: none; }
img.bml { float: left; margin-right: 4px; }
img.bmr { float: right; margin-left: 4px; }
.missing { border: 1px solid #808080; background: #f0f0f0; color: #404040; font-size: 8pt; padding: 0 2px; }
ul { margin: 2px 0; padding-left: 20px; list-style: none; }
li { margin: 1px 0; }
.book { font-weight: bold; }
summary { cursor: pointer; }
details > ul { padding-left: 20px; }
h1.title { font: inherit; color: inherit; margin: 0; white-space: pre-wrap; tab-size: 48px; -moz-tab-size: 48px; }
nav.letters a, nav.letters span, nav.letters strong { margin-right: 6px; }
nav.letters .off { color: #808080; }
form.search { margin: 4px 0; }
form.search input { width: 20em; max-width: 100%; }
)";
}

// The script must run after the band and contents section exist, or it returns without adding the
// box. Index files load one at a time, and a failed one is passed over because onerror continues
// like onload. While they load, filter shows "Searching..." and load ignores repeat calls; the
// last file triggers filter again with whatever is typed by then. The message is added before load
// is called, since an empty file list finishes at once and filter must be able to clear it.
std::string_view Script() {
  // Each part of window.scrivetSearch is a flat array of title, page, title, page. Matches are
  // kept as pairs too, position then part, so 450 matches give a length of 900: 200 are listed and
  // 900 / 2 - 200 = 250 are reported as more. For "tlist", "TList class" ranks first, "TListItem"
  // second and "My TList" last. In the address, plus signs become spaces before decoding, so
  // "?q=a+b%2Bc" searches for "a b+c"; a malformed escape gives an empty query.
  return R"((function () {
  "use strict";
  // The contents page works without this script; with it, a search box over the titles of
  // every topic, whose index files are loaded the first time something is searched.
  var script = document.currentScript;
  var band = document.querySelector("header.band");
  var contents = document.querySelector("section.contents");
  if (!script || !band || !contents) return;
  var files = (script.getAttribute("data-search") || "").split(" ").filter(Boolean);
  var shown = 200;
  window.scrivetSearch = [];

  var form = document.createElement("form");
  form.className = "search";
  form.action = "index.html";
  form.method = "get";
  var label = document.createElement("label");
  label.appendChild(document.createTextNode("Search "));
  var input = document.createElement("input");
  input.type = "search";
  input.name = "q";
  input.autocomplete = "off";
  label.appendChild(input);
  form.appendChild(label);
  band.appendChild(form);
  var results = document.createElement("section");
  results.className = "results";
  results.hidden = true;
  contents.parentNode.insertBefore(results, contents);

  var loading = null;
  var loaded = false;
  function load() {
    if (loading) return;
    loading = files.slice();
    var next = function () {
      if (loading.length === 0) {
        loaded = true;
        filter();
        return;
      }
      var part = document.createElement("script");
      part.src = loading.shift();
      part.onload = next;
      part.onerror = next;
      document.body.appendChild(part);
    };
    next();
  }

  function line(tag, className, text) {
    var element = document.createElement(tag);
    if (className) element.className = className;
    element.appendChild(document.createTextNode(text));
    return element;
  }

  function filter() {
    var query = input.value.replace(/^\s+|\s+$/g, "").toLowerCase();
    contents.hidden = query !== "";
    results.hidden = query === "";
    while (results.firstChild) results.removeChild(results.firstChild);
    if (query === "") return;
    if (!loaded) {
      results.appendChild(line("p", "", "Searching..."));
      load();
      return;
    }
    // Titles whose first word is the text first, then those that begin with it, then those
    // that hold it, each in the project's order.
    var whole = [];
    var first = [];
    var rest = [];
    for (var p = 0; p < window.scrivetSearch.length; p++) {
      var part = window.scrivetSearch[p];
      for (var i = 0; i + 1 < part.length; i += 2) {
        var title = part[i].toLowerCase();
        var at = title.indexOf(query);
        var after = title.charAt(query.length);
        if (at === 0 && (after === "" || after === " ")) whole.push(i, p);
        else if (at === 0) first.push(i, p);
        else if (at > 0) rest.push(i, p);
      }
    }
    var found = whole.concat(first, rest);
    if (found.length === 0) {
      results.appendChild(line("p", "no-match", "No entry matches."));
      return;
    }
    var list = document.createElement("ul");
    for (var f = 0; f < found.length && f < 2 * shown; f += 2) {
      var entry = window.scrivetSearch[found[f + 1]];
      var item = document.createElement("li");
      var link = line("a", "", entry[found[f]]);
      link.href = "topics/" + entry[found[f] + 1] + ".html";
      item.appendChild(link);
      list.appendChild(item);
    }
    results.appendChild(list);
    if (found.length > 2 * shown) {
      results.appendChild(line("p", "more", (found.length / 2 - shown) +
          " more entries have the text; type more of the name."));
    }
  }

  function queryOfAddress() {
    var pairs = window.location.search.replace(/^\?/, "").split("&");
    for (var i = 0; i < pairs.length; i++) {
      var at = pairs[i].indexOf("=");
      if (at > 0 && pairs[i].substring(0, at) === "q") {
        try {
          return decodeURIComponent(pairs[i].substring(at + 1).replace(/\+/g, " "));
        } catch (e) {
          return "";
        }
      }
    }
    return "";
  }

  input.value = queryOfAddress();
  input.addEventListener("input", filter);
  filter();
})();
)";
}

}  // namespace scrivet::html
