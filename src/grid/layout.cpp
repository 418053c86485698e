// The grid layout record produced from a grid and applied to one.
#include "data/trailer.h"
#include "grid/celledi_model.h"

TGridLayout TCellEdiModel::ProduceLayout() const {
  TGridLayout l;
  l.fontName = font_.Name;
  l.fontSize = font_.Size;
  l.bold = font_.Bold;
  l.italic = font_.Italic;
  l.underline = font_.Underline;
  l.strikeOut = font_.StrikeOut;
  l.fontColour = font_.Color;
  l.DefaultSzerIo = defaultSzerIo_;
  l.DefaultWysIo = defaultWysIo_;
  l.InfoKolor = infoKolor_;
  l.OczkoKolor = oczkoKolor_;
  l.DefaultJust = defaultJust_;
  l.colWidths.resize(size_t(ColCount()));
  for (int c = 0; c < ColCount(); ++c) l.colWidths[size_t(c)] = ColWidths(c);
  l.rowHeights.resize(size_t(RowCount()));
  for (int r = 0; r < RowCount(); ++r) l.rowHeights[size_t(r)] = RowHeights(r);
  return l;
}

void TCellEdiModel::ApplyLayout(const TGridLayout& l) {
  TGridFont f;
  f.Name = l.fontName.substr(0, TGridLayout::kMaxFontName);
  f.Size = l.fontSize;
  f.Bold = l.bold;
  f.Italic = l.italic;
  f.Underline = l.underline;
  f.StrikeOut = l.strikeOut;
  f.Color = l.fontColour;
  SetFont(f);
  defaultSzerIo_ = l.DefaultSzerIo;
  defaultWysIo_ = l.DefaultWysIo;
  infoKolor_ = l.InfoKolor;
  oczkoKolor_ = l.OczkoKolor;
  defaultJust_ = static_cast<TJustTyp>(l.DefaultJust);
  // A record cannot make the grid smaller than one data cell nor larger than
  // the grid holds; widths beyond the count are dropped.
  SetIlx(int(l.colWidths.size()) - 1);
  for (int c = 0; c < ColCount() && c < int(l.colWidths.size()); ++c) SetColWidths(c, l.colWidths[size_t(c)]);
  SetIly(int(l.rowHeights.size()) - 1);
  for (int r = 0; r < RowCount() && r < int(l.rowHeights.size()); ++r)
    SetRowHeights(r, l.rowHeights[size_t(r)]);
}

void TCellEdiModel::LoadFromStream(TStream& s) {
  TGridLayout l;
  l.Read(s);  // a damaged record throws before anything is applied
  ApplyLayout(l);
}
