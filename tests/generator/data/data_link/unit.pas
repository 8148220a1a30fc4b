unit DB;
interface
type
  TComponentDataLink = class(TDatalink)
  public
    procedure Assign(xx: Integer);
  end;
  TBoxxer = class
  public
    procedure Pack;
  end;
implementation
