unit Geometry;

interface

type
  TAlign = (alNone, alLeft, alRight);

  TPoint3 = record
    X, Y, Z: Double;
  end;

  IShape = interface(IUnknown)
    function Area: Double;
  end;

  TFigure = class(TInterfacedObject, IShape)
  public
    function Area: Double;
    property Align: TAlign read FAlign write FAlign;
  end;

implementation

end.
