unit Alpha;

interface

type
  TKept = class(TGone)
  public
    procedure Take(Item: TGone; Other: TKept);
  end;

implementation

end.
