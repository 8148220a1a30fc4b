/*
 * Both functions return views of string literals, which stay valid for the whole run and need no
 * copy. The two texts depend on each other and on the page markup: the script finds its elements
 * by tag and class and hides them through the hidden attribute, which the stylesheet enforces. A
 * class renamed in one place has to be renamed in the others.
 */
#include "html/Assets.h"

namespace scrivet::html {

// The [hidden] rule is marked !important so that no ordinary display rule added later can bring
// back an element that the script has hidden.
std::string_view Stylesheet() {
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
form.search { margin: 4px 0; }
form.search input { width: 20em; }
)";
}

// Filtering takes two passes over the contents: the first hides entries whose label lacks the
// query, the second shows the ancestors of those left. Ancestors come earlier in document order,
// so one reopened this way is already passed and not counted as a match. A label is the text of
// the item's first child element, which keeps a book from matching through its nested entries.
std::string_view Script() {
  // Setting input.value from script fires no input event, hence the direct call of filter at the
  // end. A query of "?q=a+b" is read as "a b", and a malformed percent escape as an empty one,
  // which shows all contents and hides the keyword section.
  return R"((function () {
  "use strict";
  var form = document.querySelector("form.search");
  if (!form) return;
  var input = form.querySelector("input");
  var contents = document.querySelectorAll("section.contents li");
  var keywordSection = document.querySelector("section.keywords");
  var keywords = keywordSection ? keywordSection.querySelectorAll("section.keywords > ul > li") : [];
  var noMatch = document.querySelector("p.no-match");

  // Shown or hidden by the attribute and by an inline style, as the page has them.
  function show(element, on) {
    element.hidden = !on;
    if (on) {
      element.removeAttribute("style");
    } else {
      element.setAttribute("style", "display:none");
    }
  }

  function label(item) {
    var first = item.firstElementChild;
    return (first ? first.textContent : item.textContent).toLowerCase();
  }

  function filter() {
    var query = input.value.replace(/^\s+|\s+$/g, "").toLowerCase();
    var shown = 0;
    var i;
    for (i = 0; i < contents.length; i++) {
      contents[i].hidden = query !== "" && label(contents[i]).indexOf(query) < 0;
    }
    // An entry that matches shows the books it stands in.
    for (i = 0; i < contents.length; i++) {
      if (contents[i].hidden) continue;
      shown++;
      for (var up = contents[i].parentNode; up && up !== document.body; up = up.parentNode) {
        if (up.tagName === "LI") up.hidden = false;
      }
    }
    for (i = 0; i < keywords.length; i++) {
      keywords[i].hidden = label(keywords[i]).indexOf(query) < 0;
      if (!keywords[i].hidden && query !== "") shown++;
    }
    if (keywordSection) show(keywordSection, query !== "");
    if (noMatch) show(noMatch, query !== "" && shown === 0);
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
  show(form, true);
  filter();
})();
)";
}

}  // namespace scrivet::html
