unit Widgets;

interface

uses Shapes;

type
  TWidget = class(Shapes.TShape)
  published
    property Color;
    property OnClick;
    property Visible;
  end;

  TFancyWidget = class(TWidget)
  published
    property Color default 3;
  end;

  TShapes = class(specialize TShapeList<TShape>)
  public
    procedure Clear;
  end;

  TCustomGrid = class(TShape)
  public
    property OnClick;
  end;

  TGrid = class(TCustomGrid)
  published
    property OnClick;
  end;

  TShape = class(TObject)
  public
    procedure Reset;
  end;

function Cast(S: TShape): TShape;

implementation

end.
