unit Scene;

interface

uses Geometry;

type
  IMovable = interface(Geometry.IShape)
    procedure MoveTo(const P: TPoint3);
  end;

  TScene = class(Geometry.TFigure)
  public
    function Find(const At: TPoint3; Align: TAlign): TFigure;
    function Items: array of TFigure;
  end;

function Origin: TPoint3;

implementation

end.
