UNIT XMLCfg deprecated 'use another'; { hinted }
interface
uses
  unitywsctrls{%H-};
type
  TCfg = class(TObject)
  public
    unitimportsymsderefs : tfplist;
    unitType: SIGNEDLONG;
    procedure Load;
  end;
unit ????????;
unit;
procedure Save;
implementation
