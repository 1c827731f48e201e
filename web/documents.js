// SPDX-License-Identifier: MIT
// The part of the page that "Ulozit tabulky" and "Tlacit spravu" need, kept
// out of the page's start-up: bundled with fflate's zip writer, compressed
// into the page (pack_part.py) and unpacked when either button is first
// pressed (page.js). It is given the run's layout as the program
// made it (web/page_documents.h) and computes nothing of its own: every
// cell, format, width, chart, line and coordinate is the layout's.
//
//   agromachDocuments.workbook(book)       the .xlsx file's bytes
//   agromachDocuments.printView(report, into)
//                                          the report as the page's print view,
//                                          into the element `into`
import { strToU8, zipSync } from 'fflate';

const escaped = (text) =>
  String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

// A column's letters and a cell's address, counted from 0.
function columnName(col) {
  let name = '';
  for (let n = col + 1; n > 0; n = Math.floor((n - 1) / 26)) name = String.fromCharCode(65 + ((n - 1) % 26)) + name;
  return name;
}
// A cell's decimal (documents/sheets.h's cell_decimal) as the native
// workbook writes the double it reads as: printf's %.16G.
function stored(decimal) {
  const x = Number(decimal);
  if (x === 0) return Object.is(x, -0) ? '-0' : '0';
  const bare = (digits) => (digits.includes('.') ? digits.replace(/0+$/, '').replace(/\.$/, '') : digits);
  const [mantissa, power] = x.toExponential(15).split('e');
  const exponent = Number(power);
  if (exponent < -4 || exponent >= 16) {
    return `${bare(mantissa)}E${exponent < 0 ? '-' : '+'}${String(Math.abs(exponent)).padStart(2, '0')}`;
  }
  return bare(x.toFixed(15 - exponent));
}
const cellName = (row, col) => `${columnName(col)}${row + 1}`;
const absolute = (row, col) => `$${columnName(col)}$${row + 1}`;
const sheetRef = (name) => `'${name.replace(/'/g, "''")}'`;

// A width in characters as the file stores it: whole pixels of a 7-pixel
// digit with 5 pixels of padding, in 256ths of a character.
function storedWidth(width) {
  const pixels = width < 1 ? Math.floor(width * 12 + 0.5) : Math.floor(width * 7 + 0.5) + 5;
  return Math.floor((pixels / 7) * 256) / 256;
}

const xmlHead = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';
const ns = {
  main: 'http://schemas.openxmlformats.org/spreadsheetml/2006/main',
  rel: 'http://schemas.openxmlformats.org/officeDocument/2006/relationships',
  pkg: 'http://schemas.openxmlformats.org/package/2006/relationships',
  chart: 'http://schemas.openxmlformats.org/drawingml/2006/chart',
  a: 'http://schemas.openxmlformats.org/drawingml/2006/main',
  xdr: 'http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing',
};
const relType = (kind) => `http://schemas.openxmlformats.org/officeDocument/2006/relationships/${kind}`;
const relations = (list) =>
  `${xmlHead}<Relationships xmlns="${ns.pkg}">${list
    .map(([id, kind, target]) => `<Relationship Id="${id}" Type="${kind}" Target="${target}"/>`)
    .join('')}</Relationships>`;

// The styles: 0 plain, 1 bold, then one a number format in order of first
// use.
function stylesOf(book) {
  const formats = [];
  for (const sheet of book.sheets) {
    for (const cell of sheet.cells) if (cell[2] === 'n' && !formats.includes(cell[4])) formats.push(cell[4]);
  }
  const xml =
    `${xmlHead}<styleSheet xmlns="${ns.main}">` +
    `<numFmts count="${formats.length}">${formats
      .map((f, i) => `<numFmt numFmtId="${164 + i}" formatCode="${escaped(f)}"/>`)
      .join('')}</numFmts>` +
    '<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font>' +
    '<font><b/><sz val="11"/><name val="Calibri"/></font></fonts>' +
    '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>' +
    '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>' +
    '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>' +
    `<cellXfs count="${2 + formats.length}"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>` +
    '<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>' +
    formats
      .map((_, i) => `<xf numFmtId="${164 + i}" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>`)
      .join('') +
    '</cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>';
  return { xml, styleOf: (format) => 2 + formats.indexOf(format) };
}

function sheetXml(sheet, styleOf, hasChart) {
  // A cell written twice keeps the last, as the native writer does.
  const rows = new Map();
  for (const cell of sheet.cells) {
    if (!rows.has(cell[0])) rows.set(cell[0], new Map());
    rows.get(cell[0]).set(cell[1], cell);
  }
  const data = [...rows.keys()]
    .sort((a, b) => a - b)
    .map((row) => {
      const cells = [...rows.get(row).values()]
        .sort((a, b) => a[1] - b[1])
        .map(([r, c, kind, value, extra]) => {
          const at = cellName(r, c);
          if (kind === 'n') return `<c r="${at}" s="${styleOf(extra)}"><v>${stored(value)}</v></c>`;
          // An empty text is no cell, or a blank one that keeps its weight.
          if (value === '') return extra ? `<c r="${at}" s="1"/>` : '';
          return `<c r="${at}" t="inlineStr"${extra ? ' s="1"' : ''}><is><t xml:space="preserve">${escaped(value)}</t></is></c>`;
        });
      return `<row r="${row + 1}">${cells.join('')}</row>`;
    })
    .join('');
  const cols = sheet.widths.length
    ? `<cols>${[...sheet.widths]
        .sort((a, b) => a[0] - b[0])
        .map(([col, width]) => `<col min="${col + 1}" max="${col + 1}" width="${storedWidth(width)}" customWidth="1"/>`)
        .join('')}</cols>`
    : '';
  return (
    `${xmlHead}<worksheet xmlns="${ns.main}" xmlns:r="${ns.rel}"><sheetFormatPr defaultRowHeight="15"/>${cols}` +
    `<sheetData>${data}</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>` +
    `${hasChart ? '<drawing r:id="rId1"/>' : ''}</worksheet>`
  );
}

// The numbers of a series' column, as the chart's cache holds them.
function cache(sheet, col, first, last) {
  const values = new Map();
  for (const cell of sheet.cells) if (cell[1] === col && cell[2] === 'n') values.set(cell[0], stored(cell[3]));
  let points = '';
  for (let row = first; row <= last; row++) {
    if (values.has(row)) points += `<c:pt idx="${row - first}"><c:v>${values.get(row)}</c:v></c:pt>`;
  }
  return `<c:numCache><c:formatCode>General</c:formatCode><c:ptCount val="${last - first + 1}"/>${points}</c:numCache>`;
}

const richText = (text) =>
  `<c:tx><c:rich><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr/></a:pPr><a:r><a:t>${escaped(text)}</a:t></a:r></a:p></c:rich></c:tx>`;

function axisXml(id, crossId, position, title, [min, max]) {
  return (
    `<c:valAx><c:axId val="${id}"/><c:scaling><c:orientation val="minMax"/><c:max val="${stored(max)}"/>` +
    `<c:min val="${stored(min)}"/></c:scaling>` +
    `<c:axPos val="${position}"/><c:title>${richText(title)}<c:overlay val="0"/></c:title>` +
    `<c:numFmt formatCode="General" sourceLinked="1"/><c:tickLblPos val="nextTo"/><c:crossAx val="${crossId}"/>` +
    '<c:crosses val="autoZero"/><c:crossBetween val="midCat"/></c:valAx>'
  );
}

function chartXml(sheet) {
  const chart = sheet.chart;
  const ref = sheetRef(sheet.name);
  const series = chart.series
    .map((s, i) => {
      const line = s.joined
        ? `<c:spPr><a:ln><a:solidFill><a:srgbClr val="${s.rgb}"/></a:solidFill></a:ln></c:spPr><c:marker><c:symbol val="none"/></c:marker>`
        : `<c:spPr><a:ln><a:noFill/></a:ln></c:spPr><c:marker><c:symbol val="${s.crossing ? 'diamond' : 'circle'}"/>` +
          `<c:size val="${s.crossing ? 9 : 3}"/><c:spPr><a:solidFill><a:srgbClr val="${s.rgb}"/></a:solidFill>` +
          `<a:ln><a:solidFill><a:srgbClr val="${s.rgb}"/></a:solidFill></a:ln></c:spPr></c:marker>`;
      const [first, last] = s.rows;
      const range = (col) => `${ref}!${absolute(first, col)}${last > first ? `:${absolute(last, col)}` : ''}`;
      return (
        `<c:ser><c:idx val="${i}"/><c:order val="${i}"/><c:tx><c:v>${escaped(s.name)}</c:v></c:tx>${line}` +
        `<c:xVal><c:numRef><c:f>${escaped(range(s.x))}</c:f>${cache(sheet, s.x, first, last)}</c:numRef></c:xVal>` +
        `<c:yVal><c:numRef><c:f>${escaped(range(s.y))}</c:f>${cache(sheet, s.y, first, last)}</c:numRef></c:yVal>` +
        '<c:smooth val="0"/></c:ser>'
      );
    })
    .join('');
  return (
    `${xmlHead}<c:chartSpace xmlns:c="${ns.chart}" xmlns:a="${ns.a}" xmlns:r="${ns.rel}"><c:chart>` +
    `<c:title>${richText(chart.title)}<c:overlay val="0"/></c:title><c:autoTitleDeleted val="0"/><c:plotArea><c:layout/>` +
    `<c:scatterChart><c:scatterStyle val="lineMarker"/><c:varyColors val="0"/>${series}` +
    '<c:axId val="1"/><c:axId val="2"/></c:scatterChart>' +
    axisXml(1, 2, 'b', chart.x_title, chart.x) +
    axisXml(2, 1, 'l', chart.y_title, chart.y) +
    '</c:plotArea><c:legend><c:legendPos val="b"/><c:overlay val="0"/></c:legend><c:plotVisOnly val="1"/></c:chart></c:chartSpace>'
  );
}

// The chart at its cell, in the default size (480 x 288 pixels) scaled.
function drawingXml(chart) {
  const emu = (pixels) => Math.round(pixels * 9525);
  return (
    `${xmlHead}<xdr:wsDr xmlns:xdr="${ns.xdr}" xmlns:a="${ns.a}"><xdr:oneCellAnchor>` +
    `<xdr:from><xdr:col>${chart.col}</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>${chart.row}</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>` +
    `<xdr:ext cx="${emu(480 * chart.scale)}" cy="${emu(288 * chart.scale)}"/>` +
    '<xdr:graphicFrame macro=""><xdr:nvGraphicFramePr><xdr:cNvPr id="2" name="Chart 1"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>' +
    '<xdr:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></xdr:xfrm><a:graphic>' +
    `<a:graphicData uri="${ns.chart}"><c:chart xmlns:c="${ns.chart}" xmlns:r="${ns.rel}" r:id="rId1"/></a:graphicData>` +
    '</a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>'
  );
}

export function workbook(book) {
  const { xml: styles, styleOf } = stylesOf(book);
  const files = {};
  const put = (name, text) => {
    files[name] = strToU8(text);
  };
  const types = [];
  let charts = 0;
  book.sheets.forEach((sheet, i) => {
    const n = i + 1;
    put(`xl/worksheets/sheet${n}.xml`, sheetXml(sheet, styleOf, sheet.chart !== null));
    types.push([`/xl/worksheets/sheet${n}.xml`, 'spreadsheetml.worksheet']);
    if (sheet.chart !== null) {
      charts += 1;
      put(`xl/worksheets/_rels/sheet${n}.xml.rels`, relations([['rId1', relType('drawing'), `../drawings/drawing${charts}.xml`]]));
      put(`xl/drawings/drawing${charts}.xml`, drawingXml(sheet.chart));
      put(`xl/drawings/_rels/drawing${charts}.xml.rels`, relations([['rId1', relType('chart'), `../charts/chart${charts}.xml`]]));
      put(`xl/charts/chart${charts}.xml`, chartXml(sheet));
      types.push([`/xl/drawings/drawing${charts}.xml`, 'drawing'], [`/xl/charts/chart${charts}.xml`, 'drawingml.chart']);
    }
  });
  const type = (kind) => `application/vnd.openxmlformats-officedocument.${kind}+xml`;
  put(
    '[Content_Types].xml',
    `${xmlHead}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">` +
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
      '<Default Extension="xml" ContentType="application/xml"/>' +
      `<Override PartName="/xl/workbook.xml" ContentType="${type('spreadsheetml.sheet.main')}"/>` +
      `<Override PartName="/xl/styles.xml" ContentType="${type('spreadsheetml.styles')}"/>` +
      '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>' +
      types.map(([part, kind]) => `<Override PartName="${part}" ContentType="${type(kind)}"/>`).join('') +
      '</Types>',
  );
  put(
    '_rels/.rels',
    relations([
      ['rId1', relType('officeDocument'), 'xl/workbook.xml'],
      ['rId2', 'http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties', 'docProps/core.xml'],
    ]),
  );
  const created = /^\d{4}-\d\d-\d\d$/.test(book.date) ? `${book.date}T00:00:00Z` : new Date().toISOString().slice(0, 19) + 'Z';
  put(
    'docProps/core.xml',
    `${xmlHead}<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" ` +
      'xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" ' +
      'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">' +
      `<dc:title>${escaped(book.title)}</dc:title><dc:subject>${escaped(book.subject)}</dc:subject>` +
      `<dcterms:created xsi:type="dcterms:W3CDTF">${created}</dcterms:created>` +
      `<dcterms:modified xsi:type="dcterms:W3CDTF">${created}</dcterms:modified></cp:coreProperties>`,
  );
  put(
    'xl/workbook.xml',
    `${xmlHead}<workbook xmlns="${ns.main}" xmlns:r="${ns.rel}"><sheets>${book.sheets
      .map((sheet, i) => `<sheet name="${escaped(sheet.name)}" sheetId="${i + 1}" r:id="rId${i + 1}"/>`)
      .join('')}</sheets></workbook>`,
  );
  put(
    'xl/_rels/workbook.xml.rels',
    relations([
      ...book.sheets.map((_, i) => [`rId${i + 1}`, relType('worksheet'), `worksheets/sheet${i + 1}.xml`]),
      [`rId${book.sheets.length + 1}`, relType('styles'), 'styles.xml'],
    ]),
  );
  put('xl/styles.xml', styles);
  return zipSync(files, { level: 6, mtime: created.slice(0, 10) });
}

// --- the print view ---

const svgNs = 'http://www.w3.org/2000/svg';
const rgbOf = ([r, g, b]) => `rgb(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)})`;

function element(tag, attributes = {}, text = undefined, space = null) {
  const e = space ? document.createElementNS(space, tag) : document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
  if (text !== undefined) e.textContent = text;
  return e;
}

// The lines of a table or a list, each row of 80 columns a line.
function linesBlock(lines) {
  const block = element('div', { class: 'report-lines' });
  for (const rows of lines) block.append(element('pre', {}, rows.join('\n')));
  return block;
}

// The graph on white, from the canvas coordinates it was drawn at: the
// frame, the ticks with their labels, the axes' titles, the curves (clipped
// to the canvas as the screen clips them) and the crossing.
function graphSvg(graph, label) {
  const svg = element('svg', { viewBox: '-60 -22 720 404', role: 'img', 'aria-label': label }, undefined, svgNs);
  const add = (tag, attributes, text, parent = svg) => parent.appendChild(element(tag, attributes, text, svgNs));
  const line = (parent, [x1, y1, x2, y2], stroke, width) =>
    add('line', { x1, y1, x2, y2, stroke, 'stroke-width': width }, undefined, parent);
  const { x, y } = graph;
  const left = x.from;
  const right = x.to;
  const upper = Math.min(y.from, y.to);
  const lower = Math.max(y.from, y.to);
  add('rect', { x: -60, y: -22, width: 720, height: 404, fill: '#fff' });
  add('rect', { x: left, y: upper, width: right - left, height: lower - upper, fill: 'none', stroke: '#000', 'stroke-width': 1 });
  for (const [text, at] of x.ticks) {
    line(svg, [at, lower, at, lower + 5], '#000', 1);
    add('text', { x: at, y: lower + 16, 'text-anchor': 'middle', 'font-size': 10 }, text);
  }
  for (const [text, at] of y.ticks) {
    line(svg, [left - 5, at, left, at], '#000', 1);
    add('text', { x: left - 7, y: at + 3.5, 'text-anchor': 'end', 'font-size': 10 }, text);
  }
  add('text', { x: right, y: lower + 30, 'text-anchor': 'end', 'font-size': 11 }, x.title);
  add('text', { x: -58, y: upper - 6, 'font-size': 11 }, y.title);
  add('clipPath', { id: 'report-canvas' }).appendChild(element('rect', { x: 0, y: 0, width: 640, height: 350 }, undefined, svgNs));
  const drawn = add('g', { 'clip-path': 'url(#report-canvas)' });
  for (const curve of graph.curves) {
    const colour = rgbOf(curve.colour);
    if (curve.joined) {
      for (const s of curve.segments) line(drawn, s, colour, 1.5);
    } else {
      for (const [px, py] of curve.points) add('circle', { cx: px, cy: py, r: 1.2, fill: colour }, undefined, drawn);
    }
  }
  if (graph.crossing) {
    const red = rgbOf([0.667, 0, 0]);
    for (const s of graph.crossing.marks) line(drawn, s, red, 1);
    add('circle', { cx: graph.crossing.at[0], cy: graph.crossing.at[1], r: 3, fill: red }, undefined, drawn);
  }
  return svg;
}

export function printView(report, into) {
  into.replaceChildren();
  into.append(element('h1', {}, report.title));
  into.append(linesBlock([[`Datum:   ${report.date}`], [`Program: ${report.program} ${report.version}`]]));
  const section = (heading) => {
    const s = element('section');
    s.append(element('h2', {}, heading));
    into.append(s);
    return s;
  };
  section('Vstupy').append(linesBlock(report.answers));
  for (const item of report.items) {
    const s = section(item.heading);
    if (item.graph) {
      const figure = element('figure');
      figure.append(graphSvg(item.graph, item.heading));
      const legend = element('ul', { class: 'report-legend' });
      for (const [colour, label] of item.graph.legend) {
        const entry = element('li');
        entry.append(element('span', { class: 'report-swatch', style: `background:${rgbOf(colour)}` }), label);
        legend.append(entry);
      }
      figure.append(legend);
      s.append(figure);
    }
    if (item.lines.length) s.append(linesBlock(item.lines));
  }
}
