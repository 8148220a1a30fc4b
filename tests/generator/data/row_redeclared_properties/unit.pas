unit Rows;
interface
type
  TBase = class
  published
    property Align: Integer read FAlign;
  end;
  TMiddle = class(TBase)
  published
    property Align;
  end;
  TLeaf = class(TMiddle)
  published
    property Align;
    property Color default 0;
  end;
implementation
end.
