unit Extra;

interface

uses Widgets;

type
  TExtra = class(TFancyWidget)
  published
    property OnClick;
    property Tag;
  end;

procedure Register;
function MakeExtra(S: TShape; Count: Integer): TExtra;

implementation

end.
