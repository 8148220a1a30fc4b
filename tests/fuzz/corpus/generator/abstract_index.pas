unit X;
interface
  TA = class(TB, IC)
  public
    function F: Integer; virtual; abstract;
    procedure G(a: array of const); cdecl; overload;
    property P: Integer index 3 read GetP;
    constructor Create;
  end;
  TA2 = class(TA)
    procedure Hxx(xx: Integer);
  end;
implementation
