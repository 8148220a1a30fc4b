unit U;
interface
type
TA = class(TB)
public
procedure Run;
end;
function F: Integer;
implementation
